#pragma once
// The quick bicubic sampler for 8-bit photos written to 8-bit pixels: the
// position rounded to 1/1024 of a pixel picks Catmull-Rom weights from a table,
// the four rows are combined in 16-bit integers with 32-bit sums, and the four
// columns in floats. It stays within one level of SampleBicubic8; near the
// photo's edges, and for anything but packed 3-byte pixels, it is that sampler.

#include <cstdint>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "engine/CubicWeightTable.h"
#include "engine/Samplers.h"

namespace kelvaro {

namespace sampling {

inline int WeightIndex(float t) { return static_cast<int>(t * kCubicWeightSteps + 0.5f); }

#if defined(__SSE4_1__)
// Twelve bytes of a row (four packed pixels) without reading past them.
inline __m128i LoadTwelve(const std::uint8_t* p) {
    std::int32_t tail;
    std::memcpy(&tail, p + 8, 4);
    return _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), tail, 2);
}

inline __m128i WeightPair(std::int16_t a, std::int16_t b) {
    return _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint16_t>(a) |
                                                    (static_cast<std::uint32_t>(static_cast<std::uint16_t>(b)) << 16)));
}
#endif

}  // namespace sampling

[[gnu::always_inline]] inline void SampleTable8(const ImageBuffer& src, const CubicWeights* table, float x, float y,
                                                std::uint8_t* dest) {
    const int c0 = static_cast<int>(x);
    const int r0 = static_cast<int>(y);
    if (src.BytesPerPixel != 3 || c0 < 1 || c0 > src.Width - 3 || r0 < 1 || r0 > src.Height - 3) {
        SampleBicubic8(src, x, y, dest, 3);
        return;
    }
    const CubicWeights& wx = table[sampling::WeightIndex(x - static_cast<float>(c0))];
    const CubicWeights& wy = table[sampling::WeightIndex(y - static_cast<float>(r0))];
    const std::uint8_t* p = src.Pixel(c0 - 1, r0 - 1);
#if defined(__SSE4_1__)
    using sampling::LoadTwelve;
    const __m128i a = LoadTwelve(p), b = LoadTwelve(p + src.Pitch), c = LoadTwelve(p + 2 * src.Pitch),
                  d = LoadTwelve(p + 3 * src.Pitch);
    // Rows 0 and 1, and rows 2 and 3, interleaved byte by byte, widened to
    // 16 bits and multiplied pairwise with their two weights: lane sums of 4 channels each.
    const __m128i w01 = sampling::WeightPair(wy.Vertical[0], wy.Vertical[1]);
    const __m128i w23 = sampling::WeightPair(wy.Vertical[2], wy.Vertical[3]);
    const __m128i ab = _mm_unpacklo_epi8(a, b), abHigh = _mm_unpackhi_epi8(a, b);
    const __m128i cd = _mm_unpacklo_epi8(c, d), cdHigh = _mm_unpackhi_epi8(c, d);
    auto pairSum = [&](__m128i top, __m128i bottom) {
        return _mm_add_epi32(_mm_madd_epi16(_mm_cvtepu8_epi16(top), w01),
                             _mm_madd_epi16(_mm_cvtepu8_epi16(bottom), w23));
    };
    const __m128 lanes0 = _mm_cvtepi32_ps(pairSum(ab, cd));                                        // lanes 0..3
    const __m128 lanes4 = _mm_cvtepi32_ps(pairSum(_mm_srli_si128(ab, 8), _mm_srli_si128(cd, 8)));  // 4..7
    const __m128 lanes8 = _mm_cvtepi32_ps(pairSum(abHigh, cdHigh));                                // 8..11
    // Column i is lanes 3i..3i+2.
    const __m128i i0 = _mm_castps_si128(lanes0), i4 = _mm_castps_si128(lanes4), i8 = _mm_castps_si128(lanes8);
    const __m128 column0 = lanes0;
    const __m128 column1 = _mm_castsi128_ps(_mm_alignr_epi8(i4, i0, 12));
    const __m128 column2 = _mm_castsi128_ps(_mm_alignr_epi8(i8, i4, 8));
    const __m128 column3 = _mm_castsi128_ps(_mm_srli_si128(i8, 4));
    __m128 v = _mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, _mm_set1_ps(wx.Horizontal[0])),
                                     _mm_mul_ps(column1, _mm_set1_ps(wx.Horizontal[1]))),
                          _mm_add_ps(_mm_mul_ps(column2, _mm_set1_ps(wx.Horizontal[2])),
                                     _mm_mul_ps(column3, _mm_set1_ps(wx.Horizontal[3]))));
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i rounded = _mm_cvtps_epi32(v);  // half to even, as the exact sampler rounds
    const std::uint32_t packed =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(rounded, rounded), rounded)));
    dest[0] = static_cast<std::uint8_t>(packed);
    dest[1] = static_cast<std::uint8_t>(packed >> 8);
    dest[2] = static_cast<std::uint8_t>(packed >> 16);
#else
    for (int k = 0; k < 3; ++k) {
        float column[4];
        for (int i = 0; i < 4; ++i) {
            std::int32_t sum = 0;
            for (int j = 0; j < 4; ++j) sum += wy.Vertical[j] * p[j * src.Pitch + 3 * i + k];
            column[i] = static_cast<float>(sum);
        }
        // The columns summed in pairs, as the wide registers sum them, so that
        // every CPU gives the same bytes.
        const float v = (column[0] * wx.Horizontal[0] + column[1] * wx.Horizontal[1]) +
                        (column[2] * wx.Horizontal[2] + column[3] * wx.Horizontal[3]);
        dest[k] = static_cast<std::uint8_t>(sampling::ToDestination<false, false>(v));
    }
#endif
}

#if defined(__AVX2__)
// Two pixels of SampleTable8 at once, one in each half of the wide registers,
// through the same operations in the same order, so each comes out bit for bit
// as SampleTable8 gives it. False, with nothing written, when either lies where
// SampleTable8 would hand it to the exact sampler.
[[gnu::always_inline]] inline bool SampleTable8Pair(const ImageBuffer& src, const CubicWeights* table, float x0,
                                                    float y0, float x1, float y1, std::uint8_t* dest0,
                                                    std::uint8_t* dest1) {
    const int c0 = static_cast<int>(x0), r0 = static_cast<int>(y0);
    const int c1 = static_cast<int>(x1), r1 = static_cast<int>(y1);
    const int lastColumn = src.Width - 3, lastRow = src.Height - 3;
    if (src.BytesPerPixel != 3 || c0 < 1 || c0 > lastColumn || r0 < 1 || r0 > lastRow || c1 < 1 || c1 > lastColumn ||
        r1 < 1 || r1 > lastRow)
        return false;
    const CubicWeights& wx0 = table[sampling::WeightIndex(x0 - static_cast<float>(c0))];
    const CubicWeights& wy0 = table[sampling::WeightIndex(y0 - static_cast<float>(r0))];
    const CubicWeights& wx1 = table[sampling::WeightIndex(x1 - static_cast<float>(c1))];
    const CubicWeights& wy1 = table[sampling::WeightIndex(y1 - static_cast<float>(r1))];
    const std::uint8_t* p = src.Pixel(c0 - 1, r0 - 1);
    const std::uint8_t* q = src.Pixel(c1 - 1, r1 - 1);
    using sampling::LoadTwelve;
    auto both = [](__m128i low, __m128i high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); };
    const std::ptrdiff_t pitch = src.Pitch;
    const __m256i a = both(LoadTwelve(p), LoadTwelve(q));
    const __m256i b = both(LoadTwelve(p + pitch), LoadTwelve(q + pitch));
    const __m256i c = both(LoadTwelve(p + 2 * pitch), LoadTwelve(q + 2 * pitch));
    const __m256i d = both(LoadTwelve(p + 3 * pitch), LoadTwelve(q + 3 * pitch));
    const __m256i w01 = both(sampling::WeightPair(wy0.Vertical[0], wy0.Vertical[1]),
                             sampling::WeightPair(wy1.Vertical[0], wy1.Vertical[1]));
    const __m256i w23 = both(sampling::WeightPair(wy0.Vertical[2], wy0.Vertical[3]),
                             sampling::WeightPair(wy1.Vertical[2], wy1.Vertical[3]));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ab = _mm256_unpacklo_epi8(a, b), abHigh = _mm256_unpackhi_epi8(a, b);
    const __m256i cd = _mm256_unpacklo_epi8(c, d), cdHigh = _mm256_unpackhi_epi8(c, d);
    // The low and the high eight bytes of each half, widened to 16 bits.
    auto low = [&](__m256i v) { return _mm256_unpacklo_epi8(v, zero); };
    auto high = [&](__m256i v) { return _mm256_unpackhi_epi8(v, zero); };
    auto pairSum = [&](__m256i top, __m256i bottom) {
        return _mm256_add_epi32(_mm256_madd_epi16(top, w01), _mm256_madd_epi16(bottom, w23));
    };
    const __m256 lanes0 = _mm256_cvtepi32_ps(pairSum(low(ab), low(cd)));
    const __m256 lanes4 = _mm256_cvtepi32_ps(pairSum(high(ab), high(cd)));
    const __m256 lanes8 = _mm256_cvtepi32_ps(pairSum(low(abHigh), low(cdHigh)));
    const __m256i i0 = _mm256_castps_si256(lanes0), i4 = _mm256_castps_si256(lanes4), i8 = _mm256_castps_si256(lanes8);
    const __m256 column0 = lanes0;
    const __m256 column1 = _mm256_castsi256_ps(_mm256_alignr_epi8(i4, i0, 12));
    const __m256 column2 = _mm256_castsi256_ps(_mm256_alignr_epi8(i8, i4, 8));
    const __m256 column3 = _mm256_castsi256_ps(_mm256_srli_si256(i8, 4));
    auto weight = [](float first, float second) { return _mm256_setr_m128(_mm_set1_ps(first), _mm_set1_ps(second)); };
    __m256 v = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(column0, weight(wx0.Horizontal[0], wx1.Horizontal[0])),
                                           _mm256_mul_ps(column1, weight(wx0.Horizontal[1], wx1.Horizontal[1]))),
                             _mm256_add_ps(_mm256_mul_ps(column2, weight(wx0.Horizontal[2], wx1.Horizontal[2])),
                                           _mm256_mul_ps(column3, weight(wx0.Horizontal[3], wx1.Horizontal[3]))));
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    const __m256i rounded = _mm256_cvtps_epi32(v);  // half to even, as the exact sampler rounds
    const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(rounded, rounded), rounded);
    const auto first = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(packed));
    const auto second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1)));
    dest0[0] = static_cast<std::uint8_t>(first);
    dest0[1] = static_cast<std::uint8_t>(first >> 8);
    dest0[2] = static_cast<std::uint8_t>(first >> 16);
    dest1[0] = static_cast<std::uint8_t>(second);
    dest1[1] = static_cast<std::uint8_t>(second >> 8);
    dest1[2] = static_cast<std::uint8_t>(second >> 16);
    return true;
}
#endif

}  // namespace kelvaro
