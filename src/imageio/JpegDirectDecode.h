#pragma once
// A colour JPG decoded by libjpeg-turbo straight into the shared memory the
// program reads, in the engine's layout (top row first, 8-bit blue, green, red),
// with no bitmap in between and no second copy: the decode helper's quick path.
// It decodes exactly as FreeImage's accurate load does (same library, integer
// DCT, smooth upsampling); anything else, and any file libjpeg gives up on, is
// left to FreeImage, which gives its own answer and error.

#include <cstdint>
#include <string>

#include "imageio/DirectDecode.h"

namespace kelvaro {

// The shared memory file is sized and filled here; its earlier contents do not matter.
DirectDecode DecodeJpegInto(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes);

// As DecodeJpegInto, for a program that reads the rows as they come: the memory
// also holds the count of finished rows (DecodeReply.h), and `ahead` is told
// before any row. A file libjpeg gives up on after that comes back undecoded with
// `told` set: the memory keeps its size and count for FreeImage's answer.
DirectDecode DecodeJpegRowsAhead(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                                 const RowsAhead& ahead);

// A smaller picture of the photo for a first look, decoded at 1/2, 1/4 or 1/8 of its
// size (libjpeg's scaled inverse DCT, a fraction of the full decode's work): the
// smallest whose longer side is at least `longSide`, or the full size. FullWidth and
// FullHeight give the photo's own size. Not decoded: anything DecodeJpegInto leaves
// to FreeImage.
DirectDecode DecodeJpegScaled(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                              std::uint32_t longSide);

}  // namespace kelvaro
