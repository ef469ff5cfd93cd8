#pragma once
// Sampling the photo at a continuous position, converting between 8-bit and
// 16-bit channels on the way. Inline: they run once per output pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "pixels/ImageBuffer.h"
#include "engine/LensModel.h"

namespace kelvaro {

// Catmull-Rom through p0..p3 at positions -1..2; p1 at t = 0, p2 at t = 1.
inline float CubicInterpolate(float p0, float p1, float p2, float p3, float t) {
    return p1 +
           0.5f * t * ((p2 - p0) + t * ((2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) + t * (3.0f * (p1 - p2) + p3 - p0)));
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

// Half to even for 0 <= v < 2^23: adding 2^23 leaves no fraction bits, so the
// addition itself rounds in the default mode.
inline int RoundNonNegative(float v) { return static_cast<int>((v + 8388608.0f) - 8388608.0f); }

// Negative values become 0; then scaling, upper clamp and rounding half to even.
template <bool Source16, bool Dest16>
inline int ToDestination(float value) {
    if (value < 0.0f) value = 0.0f;
    if constexpr (Source16 && !Dest16) value = value / 256.0f;
    if constexpr (!Source16 && Dest16) value = value * 256.0f;
    constexpr float top = Dest16 ? 65535.0f : 255.0f;
    if (value > top) value = top;
    return RoundNonNegative(value);
}

// The 4 x 4 neighbourhood as 4 rows of 12 lanes in three vectors: lane 3 * i + k
// is channel k (in the source's own order) of column offset i. Vector arithmetic
// is lane by lane, so every lane sees exactly the scalar operations.
typedef float Lanes __attribute__((vector_size(16)));
typedef int LaneIndex __attribute__((vector_size(16)));

#if defined(__AVX2__)
// With AVX the first eight lanes travel together.
typedef float WideLanes __attribute__((vector_size(32)));
struct NeighbourhoodRow {
    WideLanes Ab;
    Lanes C;
};
inline NeighbourhoodRow RowFromLanes(const float lanes[12]) {
    NeighbourhoodRow row;
    std::memcpy(&row.Ab, lanes, 32);
    std::memcpy(&row.C, lanes + 8, 16);
    return row;
}
#else
struct NeighbourhoodRow {
    Lanes A, B, C;
};
inline NeighbourhoodRow RowFromLanes(const float lanes[12]) {
    NeighbourhoodRow row;
    std::memcpy(&row.A, lanes, 16);
    std::memcpy(&row.B, lanes + 4, 16);
    std::memcpy(&row.C, lanes + 8, 16);
    return row;
}
#endif

template <bool Source16>
inline float ChannelValue(const std::uint8_t* p, int lane) {
    if constexpr (Source16)
        return ReadWord(p + 2 * lane);
    else
        return p[lane];
}

// Twelve consecutive channel values: the four packed pixels of a row. Read
// without touching a byte past the twelfth value, since the row may end there.
template <bool Source16>
inline NeighbourhoodRow ReadPackedRow(const std::uint8_t* p) {
    NeighbourhoodRow row;
#if defined(__AVX2__)
    if constexpr (Source16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
        row.Ab = reinterpret_cast<WideLanes>(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(first)));
        row.C = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu16_epi32(last)));
    } else {
        std::int32_t tail;
        std::memcpy(&tail, p + 8, 4);
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        row.Ab = reinterpret_cast<WideLanes>(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(first)));
        row.C = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(tail))));
    }
#elif defined(__SSE4_1__)
    if constexpr (Source16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
        row.A = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu16_epi32(first)));
        row.B = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu16_epi32(_mm_srli_si128(first, 8))));
        row.C = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu16_epi32(last)));
    } else {
        std::int32_t tail;
        std::memcpy(&tail, p + 8, 4);
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        row.A = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu8_epi32(first)));
        row.B = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_srli_si128(first, 4))));
        row.C = reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(tail))));
    }
#else
    float lanes[12];
    for (int l = 0; l < 12; ++l) lanes[l] = ChannelValue<Source16>(p, l);
    row = RowFromLanes(lanes);
#endif
    return row;
}

// The four pixels of a row one by one: padded pixels or clamped columns.
template <bool Source16>
inline NeighbourhoodRow ReadRow(const std::uint8_t* const pixels[4]) {
    float lanes[12];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) lanes[3 * i + k] = ChannelValue<Source16>(pixels[i], k);
    return RowFromLanes(lanes);
}

template <bool Source16>
[[gnu::always_inline]] inline void Gather(const ImageBuffer& src, int c0, int r0, NeighbourhoodRow rows[4]) {
    const int bpp = src.BytesPerPixel;
    if (c0 >= 1 && c0 <= src.Width - 3 && r0 >= 1 && r0 <= src.Height - 3) {
        const std::uint8_t* p = src.Pixel(c0 - 1, r0 - 1);
        if (bpp == (Source16 ? 6 : 3)) {
            for (int j = 0; j < 4; ++j, p += src.Pitch) rows[j] = ReadPackedRow<Source16>(p);
            return;
        }
        for (int j = 0; j < 4; ++j, p += src.Pitch) {
            const std::uint8_t* pixels[4] = {p, p + bpp, p + 2 * bpp, p + 3 * bpp};
            rows[j] = ReadRow<Source16>(pixels);
        }
        return;
    }
    for (int j = 0; j < 4; ++j) {
        const int r = std::clamp(r0 - 1 + j, 0, src.Height - 1);
        const std::uint8_t* pixels[4];
        for (int i = 0; i < 4; ++i) pixels[i] = src.Pixel(std::clamp(c0 - 1 + i, 0, src.Width - 1), r);
        rows[j] = ReadRow<Source16>(pixels);
    }
}

template <typename V>
inline V CubicLanes(V p0, V p1, V p2, V p3, float t) {
    const V vt = t - V{};  // t in every lane
    return p1 + 0.5f * vt *
                    ((p2 - p0) + vt * ((2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) + vt * (3.0f * (p1 - p2) + p3 - p0)));
}

template <bool Source16>
[[gnu::always_inline]] inline void SampleBicubic(const ImageBuffer& src, float x, float y, std::uint8_t* dest,
                                                 int destBytesPerPixel) {
    const int c0 = static_cast<int>(x);  // truncation toward zero
    const int r0 = static_cast<int>(y);
    const float tx = x - static_cast<float>(c0);
    const float ty = y - static_cast<float>(r0);
    NeighbourhoodRow n[4];
    Gather<Source16>(src, c0, r0, n);
    // Down the four columns of every channel at once, then across the columns
    // for the three channels at once: BicubicInterpolate's operations and order.
#if defined(__AVX2__)
    const WideLanes ab = CubicLanes(n[0].Ab, n[1].Ab, n[2].Ab, n[3].Ab, ty);
    const Lanes a = reinterpret_cast<Lanes>(_mm256_castps256_ps128(reinterpret_cast<__m256>(ab)));
    const Lanes b = reinterpret_cast<Lanes>(_mm256_extractf128_ps(reinterpret_cast<__m256>(ab), 1));
#else
    const Lanes a = CubicLanes(n[0].A, n[1].A, n[2].A, n[3].A, ty);
    const Lanes b = CubicLanes(n[0].B, n[1].B, n[2].B, n[3].B, ty);
#endif
    const Lanes c = CubicLanes(n[0].C, n[1].C, n[2].C, n[3].C, ty);
    const Lanes column0 = __builtin_shuffle(a, LaneIndex{0, 1, 2, 3});
    const Lanes column1 = __builtin_shuffle(a, b, LaneIndex{3, 4, 5, 6});
    const Lanes column2 = __builtin_shuffle(b, c, LaneIndex{2, 3, 4, 5});
    const Lanes column3 = __builtin_shuffle(c, LaneIndex{1, 2, 3, 3});
    const Lanes value = CubicLanes(column0, column1, column2, column3, tx);

    // All three channels at once: negative to 0, scaled, clamped above and
    // rounded half to even, as ToDestination does for one.
    const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
    Lanes v = value < zero ? zero : value;
    if (destBytesPerPixel == kBytesPerPixel16) {
        if constexpr (!Source16) v = v * 256.0f;
        const Lanes top = {65535.0f, 65535.0f, 65535.0f, 65535.0f};
        v = v > top ? top : v;
        const LaneIndex rounded = __builtin_convertvector((v + 8388608.0f) - 8388608.0f, LaneIndex);
        // Channel k of the source order: red, green, blue for 16 bits; blue, green, red for 8.
        WriteWord(dest + 0, static_cast<std::uint16_t>(rounded[Source16 ? 0 : 2]));
        WriteWord(dest + 2, static_cast<std::uint16_t>(rounded[1]));
        WriteWord(dest + 4, static_cast<std::uint16_t>(rounded[Source16 ? 2 : 0]));
    } else {
        if constexpr (Source16) v = v / 256.0f;
        const Lanes top = {255.0f, 255.0f, 255.0f, 255.0f};
        v = v > top ? top : v;
        const LaneIndex rounded = __builtin_convertvector((v + 8388608.0f) - 8388608.0f, LaneIndex);
        dest[0] = static_cast<std::uint8_t>(rounded[Source16 ? 2 : 0]);
        dest[1] = static_cast<std::uint8_t>(rounded[1]);
        dest[2] = static_cast<std::uint8_t>(rounded[Source16 ? 0 : 2]);
    }
}

}  // namespace sampling

// Source with 8-bit channels (3 or 4 bytes per pixel).
[[gnu::always_inline]] inline void SampleBicubic8(const ImageBuffer& src, float x, float y, std::uint8_t* dest,
                                                  int destBytesPerPixel) {
    sampling::SampleBicubic<false>(src, x, y, dest, destBytesPerPixel);
}

// Source with 16-bit channels (6 bytes per pixel).
[[gnu::always_inline]] inline void SampleBicubic16(const ImageBuffer& src, float x, float y, std::uint8_t* dest,
                                                   int destBytesPerPixel) {
    sampling::SampleBicubic<true>(src, x, y, dest, destBytesPerPixel);
}

// One read and a copy, always into an 8-bit pixel; 16-bit channels give their high byte.
// Outside the photo nothing is written.
inline void SampleNearest(const ImageBuffer& source, float x, float y, std::uint8_t* dest) {
    const int c = static_cast<int>(x);
    const int r = static_cast<int>(y);
    if (c < 0 || r < 0 || c >= source.Width || r >= source.Height) return;
    const std::uint8_t* p = source.Pixel(c, r);
    if (source.BytesPerPixel == kBytesPerPixel16) {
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
float FocalStretchFactor(const LensModel& lens, float v);

}  // namespace kelvaro
