#pragma once
// The pixel description a render works on; the buffer's owner lives elsewhere.

#include <cstdint>

namespace kelvaro {

// Pixel (c, r) starts at Bits + r * Pitch + c * BytesPerPixel. 3 or 4 bytes per
// pixel are 8-bit blue, green, red; 6 are 16-bit little-endian red, green, blue.
struct ImageBuffer {
    std::uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int BytesPerPixel = 0;
    int Pitch = 0;

    std::uint8_t* Pixel(int c, int r) const {
        return Bits + static_cast<std::ptrdiff_t>(r) * Pitch + static_cast<std::ptrdiff_t>(c) * BytesPerPixel;
    }
};

constexpr int kBytesPerPixel16 = 6;

// A rectangle of an image's pixels; Right and Bottom are exclusive.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of an output image to keep.
using CropRect = PixelRect;

}  // namespace kelvaro
