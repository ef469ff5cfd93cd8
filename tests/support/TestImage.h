/*
 * Owns a byte vector and shows it to the engine as an ImageBuffer whose rows are four bytes wider
 * than their pixels, so code that treats rows as packed reads or writes the padding and the result
 * shifts. Set8 writes one 3-byte pixel in blue, green, red order; Set16 writes three 16-bit
 * channels in host byte order; Word reads one such channel back at a byte offset.
 */
#pragma once
// A small owned pixel buffer for engine tests.

#include <cstdint>
#include <cstring>
#include <vector>

#include "pixels/ImageBuffer.h"

namespace kelvaro::testing {

struct TestImage {
    std::vector<std::uint8_t> bytes;
    ImageBuffer buffer;

    TestImage(int width, int height, int bytesPerPixel, std::uint8_t fill = 0) {
        const int pitch = width * bytesPerPixel + 4;  // padded rows catch pitch mistakes
        bytes.assign(static_cast<size_t>(pitch) * height, fill);
        buffer = {bytes.data(), width, height, bytesPerPixel, pitch};
    }

    std::uint8_t* At(int c, int r) { return buffer.Pixel(c, r); }

    void Set8(int c, int r, std::uint8_t b, std::uint8_t g, std::uint8_t rr) {
        std::uint8_t* p = At(c, r);
        p[0] = b;
        p[1] = g;
        p[2] = rr;
    }

    // Each channel is copied in host byte order; Compare in PixelComparison.h reads 16-bit
    // channels low byte first, so the two agree on little-endian hosts.
    void Set16(int c, int r, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
        std::uint8_t* p = At(c, r);
        std::memcpy(p, &red, 2);
        std::memcpy(p + 2, &green, 2);
        std::memcpy(p + 4, &blue, 2);
    }

    std::uint16_t Word(int c, int r, int offset) {
        std::uint16_t w;
        std::memcpy(&w, At(c, r) + offset, 2);
        return w;
    }
};

}  // namespace kelvaro::testing
