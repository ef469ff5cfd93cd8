#pragma once
// Encoding a bitmap into a JPG or TIFF file. The format follows the name's extension.
// The file is written completely or not at all (AtomicFileWrite.h).

#include <string>

#include "imageio/AtomicFileWrite.h"
#include "imageio/Bitmap.h"
#include "imageio/Status.h"

namespace kelvaro {

constexpr int kTiffLzw = 0x4000;
constexpr int kTiffNoCompression = 0x0800;

// A JPG's flags are its quality itself (50 to 100 in the save dialog).
constexpr int JpegSaveFlags(int quality) { return quality; }
constexpr int TiffSaveFlags(bool lzw) { return lzw ? kTiffLzw : kTiffNoCompression; }
// The flags for a file of that name: a TIFF name (IsTiffName) gets the compression,
// any other the JPG quality.
int SaveFlagsFor(const std::string& path, int jpegQuality, bool tiffLzw);

// The image keeps row 0 at the top in memory; it is turned for FreeImage while it is
// encoded and turned back before this returns, so the caller's image is unchanged.
// On failure the error names the file and the reason.
Status SaveImage(Bitmap& image, const std::string& path, int flags);

// The photo whose EXIF, IPTC, XMP and ICC profile a result takes on.
class MetadataSession;

struct MetadataSource {
    std::string PhotoPath;
    std::string ExifTool;  // FindExifTool() (MetadataCopy.h); empty: the copy fails
    // The ExifTool a worker keeps running for its photos; none: one ExifTool for this copy.
    MetadataSession* Session = nullptr;
};

// SaveImage, with the photo's metadata copied into the file before it is published, so
// the rename publishes pixels and metadata together (one ExifTool, waited for). When the
// copy fails, the image is still published, without metadata, and `metadataProblem` says
// why ("Metadata not copied to <path>: <reason>"); it is empty after a good copy.
Status SaveImageWithMetadata(Bitmap& image, const std::string& path, int flags, const MetadataSource& metadata,
                             std::string& metadataProblem);

// The second half of SaveImageWithMetadata, for a file some other encoder has written
// and finished (AtomicFileWrite::Finish), of `width` x `height` pixels: publishes it with
// the photo's metadata, or without it and `metadataProblem` set.
Status PublishWithMetadata(AtomicFileWrite& file, const std::string& path, int width, int height,
                           const MetadataSource& metadata, std::string& metadataProblem);

}  // namespace kelvaro
