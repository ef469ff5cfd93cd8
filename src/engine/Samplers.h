#pragma once
// Sampling the photo at a continuous position, converting between 8-bit and
// 16-bit channels on the way. Inline: they run once per output pixel.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/ImageBuffer.h"
#include "engine/TLens.h"

namespace kelvaro {

// Catmull-Rom through p0..p3 at positions -1..2; p1 at t = 0, p2 at t = 1.
inline float CubicInterpolate(float p0, float p1, float p2, float p3, float t) {
    return p1 + 0.5f * t *
                    ((p2 - p0) +
                     t * ((2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) + t * (3.0f * (p1 - p2) + p3 - p0)));
}

// g[i][j]: column offset i, row offset j. Down the columns first, then across.
inline float BicubicInterpolate(const float g[4][4], float tx, float ty) {
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = CubicInterpolate(g[i][0], g[i][1], g[i][2], g[i][3], ty);
    return CubicInterpolate(v[0], v[1], v[2], v[3], tx);
}

namespace sampling {

inline std::uint16_t ReadWord(const std::uint8_t* p) {
    std::uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

inline void WriteWord(std::uint8_t* p, std::uint16_t w) { std::memcpy(p, &w, 2); }

// Negative values become 0; then scaling, upper clamp and rounding half to even.
template <bool Source16, bool Dest16>
inline int ToDestination(float value) {
    if (value < 0.0f) value = 0.0f;
    if constexpr (Source16 && !Dest16) value = value / 256.0f;
    if constexpr (!Source16 && Dest16) value = value * 256.0f;
    constexpr float top = Dest16 ? 65535.0f : 255.0f;
    if (value > top) value = top;
    return static_cast<int>(std::nearbyint(value));
}

// Channel offsets in source order: blue, green, red for 8 bits; red, green, blue for 16.
template <bool Source16>
inline void Gather(const ImageBuffer& src, int c0, int r0, float g[3][4][4]) {
    constexpr int off0 = 0, off1 = Source16 ? 2 : 1, off2 = Source16 ? 4 : 2;
    const bool inside = c0 >= 1 && c0 <= src.Width - 3 && r0 >= 1 && r0 <= src.Height - 3;
    for (int j = 0; j < 4; ++j) {
        int r = r0 - 1 + j;
        if (!inside) r = r < 0 ? 0 : (r > src.Height - 1 ? src.Height - 1 : r);
        const std::uint8_t* row = src.Bits + static_cast<std::ptrdiff_t>(r) * src.Pitch;
        for (int i = 0; i < 4; ++i) {
            int c = c0 - 1 + i;
            if (!inside) c = c < 0 ? 0 : (c > src.Width - 1 ? src.Width - 1 : c);
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(c) * src.BytesPerPixel;
            if constexpr (Source16) {
                g[0][i][j] = ReadWord(p + off0);
                g[1][i][j] = ReadWord(p + off1);
                g[2][i][j] = ReadWord(p + off2);
            } else {
                g[0][i][j] = p[off0];
                g[1][i][j] = p[off1];
                g[2][i][j] = p[off2];
            }
        }
    }
}

template <bool Source16>
inline void SampleBicubic(const ImageBuffer& src, float x, float y, std::uint8_t* dest, int destBytesPerPixel) {
    const int c0 = static_cast<int>(x);  // truncation toward zero
    const int r0 = static_cast<int>(y);
    const float tx = x - static_cast<float>(c0);
    const float ty = y - static_cast<float>(r0);
    float g[3][4][4];
    Gather<Source16>(src, c0, r0, g);
    // Channel k of the source: 8-bit order blue, green, red; 16-bit order red, green, blue.
    float value[3];
    for (int k = 0; k < 3; ++k) value[k] = BicubicInterpolate(g[k], tx, ty);
    const float blue = Source16 ? value[2] : value[0];
    const float green = value[1];
    const float red = Source16 ? value[0] : value[2];
    if (destBytesPerPixel == kBytesPerPixel16) {
        WriteWord(dest + 4, static_cast<std::uint16_t>(ToDestination<Source16, true>(blue)));
        WriteWord(dest + 2, static_cast<std::uint16_t>(ToDestination<Source16, true>(green)));
        WriteWord(dest + 0, static_cast<std::uint16_t>(ToDestination<Source16, true>(red)));
    } else {
        dest[0] = static_cast<std::uint8_t>(ToDestination<Source16, false>(blue));
        dest[1] = static_cast<std::uint8_t>(ToDestination<Source16, false>(green));
        dest[2] = static_cast<std::uint8_t>(ToDestination<Source16, false>(red));
    }
}

}  // namespace sampling

// Source with 8-bit channels (3 or 4 bytes per pixel).
inline void SampleBicubic8(const ImageBuffer& src, float x, float y, std::uint8_t* dest, int destBytesPerPixel) {
    sampling::SampleBicubic<false>(src, x, y, dest, destBytesPerPixel);
}

// Source with 16-bit channels (6 bytes per pixel).
inline void SampleBicubic16(const ImageBuffer& src, float x, float y, std::uint8_t* dest, int destBytesPerPixel) {
    sampling::SampleBicubic<true>(src, x, y, dest, destBytesPerPixel);
}

// One read and a copy, always into an 8-bit pixel; 16-bit channels give their high byte.
// Reads the photo the engine holds; outside it nothing is written.
inline void SampleNearest(const TLens& lens, float x, float y, std::uint8_t* dest) {
    const int c = static_cast<int>(x);
    const int r = static_cast<int>(y);
    if (c < 0 || r < 0 || c >= lens.SourceWidth || r >= lens.SourceHeight) return;
    const std::uint8_t* p = lens.SourceBits + static_cast<std::ptrdiff_t>(r) * lens.SourcePitch +
                            static_cast<std::ptrdiff_t>(c) * lens.SourceBytesPerPixel;
    if (lens.SourceBytesPerPixel == kBytesPerPixel16) {
        dest[0] = p[5];
        dest[1] = p[3];
        dest[2] = p[1];
    } else {
        dest[0] = p[0];
        dest[1] = p[1];
        dest[2] = p[2];
    }
}

// The default circular fisheye spreads one axis more at short focal lengths;
// every other lens has a fixed stretch.
float FocalStretchFactor(const TLens& lens, float v);

}  // namespace kelvaro
