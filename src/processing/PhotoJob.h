#pragma once
// One photo corrected and written: what the window's single save, the windowed batch and
// kelvaro-cli each describe, and the one function all three run it through. So each photo
// gets the same damage rule (DamagePolicy.h), the same lens fallback (PhotoDetection.h)
// and the same automatic crop (engine/AutomaticCropArea.h) whoever asked for it.

#include <memory>
#include <optional>
#include <string>

#include "engine/Corrections.h"
#include "engine/LensModel.h"
#include "engine/PreparedLens.h"
#include "engine/RenderControl.h"
#include "imageio/LensIdReader.h"
#include "imageio/PhotoLoader.h"
#include "imageio/PhotoStream.h"
#include "pixels/FrameFractions.h"
#include "processing/DamagePolicy.h"
#include "processing/FullSizeSave.h"
#include "processing/LensChoice.h"
#include "processing/PhotoDetection.h"

namespace kelvaro {

// Which of the lens, camera and focal length come from each photo (its EXIF and picture)
// rather than from the job's corrections.
struct LensRule {
    bool LensFromPhoto = false;
    bool CameraFromPhoto = false;
    bool FocalFromPhoto = false;
    // The camera when it is not the photo's: kept while the photo keeps the corrections'
    // lens; none: the lens's default camera. A camera for a lens that offers none is dropped.
    std::optional<int> Camera;
};

enum class CropRule {
    Entire,     // the whole result
    Automatic,  // the part the photo covers, worked out for this photo (AutomaticCropArea.h)
    Fixed,      // Frame, as fractions of this photo
};

struct PhotoJob {
    std::string PhotoPath;  // never overwritten
    std::string OutputPath;
    // Every correction; the lens, camera and focal length as the lens rule takes them.
    Corrections Values;
    LensRule Lens;
    CropRule Crop = CropRule::Entire;
    // CropRule::Fixed; a frame read off a photo of the same size cuts the same pixels.
    FrameFractions Frame;

    OutputFormat Format;
    bool RescaleToPhotoSize = false;
    // A damaged photo that still decoded whole is refused too, not written with a warning.
    bool Strict = false;
    bool CopyMetadata = false;
    std::string ExifTool;
    MetadataSession* Metadata = nullptr;  // FullSizeJob::Metadata
    bool SyncToDisk = true;               // FullSizeJob::SyncToDisk
    int Threads = 0;         // 0: every core
    bool Exact = false;
    bool ShowProgress = false;
    // Look at the picture even when the EXIF names the lens, for a word on a lens of the
    // wrong kind (kelvaro-cli --verbose).
    bool ExaminePicture = false;
};

// The photo a job corrects: loaded whole, or still arriving from the decoder.
class JobPhoto {
public:
    // The window's photo: loaded and judged at its load, with what the decoder said then.
    JobPhoto(const Bitmap& image, const CameraExif& camera, DecodeComplaints said);
    explicit JobPhoto(const LoadedPhoto& whole);
    explicit JobPhoto(PhotoStream& stream);

    bool Loaded() const { return Picture != nullptr && static_cast<bool>(*Picture); }
    const std::string& Error() const { return Failure; }
    // The error is the file's own (LoadedPhoto::FileRefused).
    bool FileRefused() const { return Refused; }
    const Bitmap& Image() const { return *Picture; }
    const CameraExif& Camera() const { return CameraTags; }
    PhotoStream* Stream() const { return Arriving; }
    // Waits for the rows still being decoded; the complaints are final afterwards.
    // An error here (the decoder failed late) leaves the image as far as it came.
    void Finish();
    const DecodeComplaints& Said() const { return Complaints; }

private:
    const Bitmap* Picture = nullptr;
    CameraExif CameraTags;
    DecodeComplaints Complaints;
    std::string Failure;
    bool Refused = false;
    PhotoStream* Arriving = nullptr;
};

// What a run keeps from photo to photo: the lens choices resolved last and the prepared
// lenses (shared with the window's renders when it passes its cache).
class JobLenses {
public:
    JobLenses() : Cache(&Own) {}
    explicit JobLenses(PreparedLensCache& shared) : Cache(&shared) {}
    JobLenses(const JobLenses&) = delete;
    JobLenses& operator=(const JobLenses&) = delete;

    // `base` with the lens, camera and focal length of `choice` as choosing them in the
    // window gives them (the lens's default camera, a zoom lens's focal range).
    Corrections Resolve(const Corrections& base, const LensChoice& choice);
    std::shared_ptr<const PreparedLens> For(const Corrections& used, int width, int height) {
        return Cache->For(used, width, height);
    }

private:
    PreparedLensCache Own;
    PreparedLensCache* Cache;
    LensModel Tables;
    std::optional<std::pair<Corrections, LensChoice>> ResolvedFor;
    Corrections Resolved;
};

struct PhotoJobOutcome {
    Status Result;                // not written: why, naming the file
    // Not written because of the photo itself (unreadable, refused by the decoder, damaged
    // beyond use): another try gives the same answer. False when writing it failed, memory
    // ran out or the run was stopped, where another try may succeed.
    bool PhotoRefused = false;
    std::string Damage;           // written from a damaged photo: DamagePolicy's sentence
    std::string MetadataProblem;  // written without the photo's metadata: why
    int Width = 0;                // of the written result
    int Height = 0;
    // The corrections used: the lens, camera and focal length resolved for this photo.
    Corrections Used;
    CropRect Crop;  // the part of the full-size result written
    bool Detected = false;  // the photo chose some of its lens, camera or focal length
    std::optional<PhotoDetection> Found;  // what its EXIF and picture gave, when asked
};

// Chooses the photo's lens, judges its damage, works out the crop and writes the result,
// complete or not at all. `control` takes progress and gives the stop; the values rendered
// are the job's. lensIds may be null (no ExifTool question).
PhotoJobOutcome RunPhotoJob(const PhotoJob& job, JobPhoto& photo, JobLenses& lenses, const RenderControl& control,
                            LensIdReader* lensIds = nullptr);

}  // namespace kelvaro
