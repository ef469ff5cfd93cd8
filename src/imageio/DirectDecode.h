#pragma once
// What the decode helper's quick paths (JpegDirectDecode, TiffDirectDecode) give
// back after decoding a photo straight into the shared memory.

#include <cstdint>
#include <functional>
#include <string>

namespace kelvaro {

// What a direct decoding into the shared memory gives the decode helper's reply.
struct DirectDecode {
    bool Decoded = false;  // false: not handled here, nothing to report
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Pitch = 0;          // bytes per row in the shared memory
    std::uint32_t BitsPerPixel = 24;  // 24: blue, green, red; 48: 16-bit red, green, blue
    std::string DecodedDepth = "24-bit RGB";
    std::string Warning;            // damage to the pixels the decoder complained about (DecodeDamage.h)
    std::uint32_t MissingRows = 0;  // rows at the bottom it never reached
    bool Told = false;              // the rows-ahead variants: `ahead` was told of the size
    std::uint32_t FullWidth = 0;    // a scaled decode: the photo's own size
    std::uint32_t FullHeight = 0;
};

// Told once the shared memory has its size, before the first row is decoded.
using RowsAhead = std::function<void(const DirectDecode& sized)>;

}  // namespace kelvaro
