#pragma once
// Encoding a bitmap into a JPG or TIFF file. The format follows the name's extension.
// The file is written completely or not at all (AtomicFileWrite.h).

#include <string>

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

}  // namespace kelvaro
