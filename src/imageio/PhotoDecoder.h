#pragma once
// Decoding a photo file into a renderable bitmap, in the current process. FreeImage can
// crash or hang on damaged files, so only the decode helper process calls this; the rest
// of the program loads photos through LoadPhoto (PhotoLoader.h).

#include <cstdint>
#include <string>

#include "imageio/Bitmap.h"
#include "imageio/CameraExif.h"

namespace kelvaro {

struct DecodedPhoto {
    Bitmap Image;  // 24-bit or 48-bit, in FreeImage's own row order (bottom row first)
    std::string DecodedDepth;
    bool Converted = false;
    std::string Warning;  // the decoder's complaints about the pixels of a file it still decoded
    int MissingRows = 0;  // rows at the bottom the decoder never reached (DecodeDamage.h)
    std::string Error;    // why there is no image; empty on success
    CameraExif Camera;    // read before the conversion, which keeps no metadata
};

// Bytes a photo's pixels take while it is decoded and converted, from its declared size.
std::uint64_t DecodingMemoryNeed(std::uint64_t width, std::uint64_t height, int decodedBitsPerPixel,
                                 int renderableBitsPerPixel);

// The file passes GuardDeclaredSize (DeclaredSizeGuard.h) before any pixel is decoded, so
// a small file declaring a huge picture is refused at once.
DecodedPhoto DecodePhotoFile(const std::string& path, std::uint64_t memoryLimitBytes);

}  // namespace kelvaro
