#pragma once
// A colour JPG decoded by libjpeg-turbo straight into the shared memory the
// program reads, in the engine's layout (top row first, 8-bit blue, green, red),
// with no bitmap in between and no second copy: the decode helper's quick path.
// It decodes exactly as FreeImage's accurate load does (same library, integer
// DCT, smooth upsampling); anything else, and any file libjpeg gives up on, is
// left to FreeImage, which gives its own answer and error.

#include <cstdint>
#include <functional>
#include <string>

namespace kelvaro {

// What a direct decoding into the shared memory gives the decode helper's reply.
struct DirectDecode {
    bool decoded = false;  // false: not handled here, nothing to report
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Pitch = 0;          // bytes per row in the shared memory
    std::uint32_t BitsPerPixel = 24;  // 24: blue, green, red; 48: 16-bit red, green, blue
    std::string decodedDepth = "24-bit RGB";
    std::string warning;            // damage to the pixels the decoder complained about (DecodeDamage.h)
    std::uint32_t missingRows = 0;  // rows at the bottom it never reached
    bool told = false;              // the rows-ahead variants: `ahead` was told of the size
};

// The shared memory file is sized and filled here; its earlier contents do not matter.
DirectDecode DecodeJpegInto(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes);

// Told once the shared memory has its size, before the first row is decoded.
using RowsAhead = std::function<void(const DirectDecode& sized)>;

// As DecodeJpegInto, for a program that reads the rows as they come: the memory
// also holds the count of finished rows (DecodeReply.h), and `ahead` is told
// before any row. A file libjpeg gives up on after that comes back undecoded with
// `told` set: the memory keeps its size and count for FreeImage's answer.
DirectDecode DecodeJpegRowsAhead(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                                 const RowsAhead& ahead);

}  // namespace kelvaro
