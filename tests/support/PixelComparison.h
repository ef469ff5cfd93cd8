#pragma once
// A photo-like test picture and the measure of how far two renders of it differ.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/TestImage.h"

namespace kelvaro::testing {

// Detail at several scales in every channel, like a photo's, and edges where
// the quick pass's rounding of positions shows most.
inline TestImage TexturedPhoto(int width, int height, int bytesPerPixel) {
    TestImage img(width, height, bytesPerPixel);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const double a = 0.5 + 0.25 * std::sin(c * 0.21) * std::cos(r * 0.17) + 0.2 * std::sin((c + 2 * r) * 0.05);
            const double b = ((c / 9 + r / 7) % 2) ? 0.8 : 0.15;
            const double d = 0.5 + 0.45 * std::sin(std::hypot(c - width / 2.0, r - height / 3.0) * 0.3);
            if (bytesPerPixel == 6)
                img.Set16(c, r, static_cast<std::uint16_t>(a * 65535), static_cast<std::uint16_t>(b * 65535),
                          static_cast<std::uint16_t>(d * 65535));
            else
                img.Set8(c, r, static_cast<std::uint8_t>(d * 255), static_cast<std::uint8_t>(b * 255),
                         static_cast<std::uint8_t>(a * 255));
        }
    return img;
}

struct Difference {
    int largest = 0;       // in levels of the output's depth
    double differing = 0;  // share of pixels with any channel changed
    double mean = 0;       // of every channel's difference, in levels
};

// Any two renders of the same size and depth (3 or 6 bytes per pixel).
inline Difference Compare(const ImageBuffer& a, const ImageBuffer& b) {
    Difference d;
    long changed = 0;
    double total = 0;
    const bool wide = a.BytesPerPixel == 6;
    auto channel = [wide](const ImageBuffer& img, int x, int y, int k) {
        const std::uint8_t* p = img.Pixel(x, y);
        return wide ? p[2 * k] | (p[2 * k + 1] << 8) : static_cast<int>(p[k]);
    };
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            bool any = false;
            for (int k = 0; k < 3; ++k) {
                const int va = channel(a, x, y, k), vb = channel(b, x, y, k);
                d.largest = std::max(d.largest, std::abs(va - vb));
                total += std::abs(va - vb);
                any = any || va != vb;
            }
            changed += any;
        }
    d.differing = static_cast<double>(changed) / (static_cast<double>(a.Width) * a.Height);
    d.mean = total / (3.0 * a.Width * a.Height);
    return d;
}

inline Difference Compare(const TestImage& a, const TestImage& b, int) { return Compare(a.buffer, b.buffer); }

}  // namespace kelvaro::testing
