#pragma once
// The full-size result of one photo: rendered with the job's corrections, cut to the rectangle the render reports,
// written as JPG or TIFF completely or not at all. The single save, the batch and kelvaro-cli all go through here.

#include <functional>
#include <optional>
#include <string>

#include <memory>

#include "engine/Corrections.h"
#include "engine/PreparedLens.h"
#include "engine/RenderControl.h"
#include "imageio/Bitmap.h"
#include "imageio/Status.h"
#include "pixels/ArrivingRows.h"

namespace kelvaro {

class MetadataSession;

struct OutputFormat {
    bool Tiff = false;        // else JPG
    bool SixteenBit = false;  // TIFF only: 16 bits per channel
    bool Lzw = true;          // TIFF compression
    int Quality = 90;         // JPG, 50..100
};

// The format a file name asks for, with the caller's choices for depth, compression and quality.
OutputFormat OutputFormatFor(const std::string& outputPath, bool sixteenBit, bool lzw, int quality);

struct SaveOutcome {
    Status Result;
    // The failure is the job's own (its crop leaves nothing, its result would replace the
    // photo): another try gives the same answer.
    bool Refused = false;
    // Set when the result was written but the photo's metadata could not be copied into
    // it ("Metadata not copied to <path>: <reason>"); empty otherwise.
    std::string MetadataProblem;
    int Width = 0;  // of the written image
    int Height = 0;
};

struct FullSizeJob {
    const Bitmap* Photo = nullptr;  // 24-bit or 48-bit, row 0 at the top
    Corrections Values;
    // Prepared for Values and the photo's size; none: prepared for the job.
    std::shared_ptr<const PreparedLens> Lens;
    std::string PhotoPath;  // never overwritten
    std::string OutputPath;
    OutputFormat Format;
    bool ShowProgress = false;
    // The part of the photo-sized result to keep; none keeps all of it.
    std::optional<CropRect> Crop;
    // Cropped results scaled (bicubic) to the largest size of their own proportions that
    // fits the photo's own size (SizeFittingInside).
    bool RescaleToPhotoSize = false;
    int Threads = 0;     // 0: every core
    bool Exact = false;  // RenderRequest::Exact
    // False for the files of a batch: written without waiting for the disk; the
    // batch syncs its file system once at the end (SyncFileSystem).
    bool SyncToDisk = true;
    // The photo's EXIF, IPTC, XMP and ICC profile go into the result before it is
    // published, with this ExifTool (FindExifTool()); see SaveImageWithMetadata.
    bool CopyMetadata = false;
    std::string ExifTool;
    MetadataSession* Metadata = nullptr;  // the worker's running ExifTool (ImageSaver.h)
    // The photo's rows are still being decoded (RenderRequest::Arriving).
    ArrivingRows* Arriving = nullptr;
    // Asked once the result is encoded, before it is published: a failure (the
    // photo's decoding went wrong after all) leaves no file and is the outcome.
    std::function<Status()> BeforePublish;
};

// Progress (when ShowProgress) and stop requests go through `control`.
// The largest width x height of a `width` x `height` picture's proportions that fits
// inside `boundWidth` x `boundHeight`: one side equal to the bound's, the other rounded.
struct PixelSize {
    int Width = 0;
    int Height = 0;
};
PixelSize SizeFittingInside(int width, int height, int boundWidth, int boundHeight);

SaveOutcome RenderAndSave(const FullSizeJob& job, const RenderControl& control = {});

// True when both names lead to the same file (only for an existing file).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kelvaro
