#pragma once
// Eight neighbouring pixels of a row through MapWithCurveTable at once, in the
// wide registers: the same operations in the same order for every pixel, so each
// comes out bit for bit as MapWithCurveTable gives it. Pixels past the curve
// table, or within a hair of the photo's edge, still go one by one.

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "engine/FullSizeBands.h"

namespace kelvaro {

// The plain case the wide path covers: per-column and per-row tables, no
// perspective, a projection with a lens curve and no initial rotation.
inline bool WideCurveMappingApplies(const PixelMapper& map) {
    const MappingSetup& s = map.Setup;
    return map.Separable != nullptr && !s.PerspectiveV.Active && !s.PerspectiveH.Active &&
           s.Projection != ProjectionKind::NoChange && s.RotationInitial == 0;
}

#if defined(__AVX2__)

// Columns x .. x + 7 of row y into out[0 .. 7].
[[gnu::always_inline]] inline void MapEightWithCurveTable(const PixelMapper& map, const RadialCurveTable& curve,
                                                          const PassGeometry& g, int x, int y, SourceOffset* out) {
    const SeparableMapping& tables = *map.Separable;
    const MappingSetup& s = map.Setup;
    const __m256 X = _mm256_mul_ps(_mm256_loadu_ps(tables.ColumnX() + x), _mm256_set1_ps(tables.RowX()[y]));
    const __m256 Y = _mm256_mul_ps(_mm256_set1_ps(tables.RowY()[y]), _mm256_loadu_ps(tables.ColumnY() + x));
    const __m256 t = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(X, X), _mm256_mul_ps(Y, Y))),
                                   _mm256_set1_ps(curve.InverseStep()));
    // As RadialCurveTable::Factor: past the table (NaN included), within a curve's
    // own lookup, or between entries the table could not follow, the pixels go one by one.
    const __m256 inside = _mm256_and_ps(
        _mm256_cmp_ps(t, _mm256_set1_ps(static_cast<float>(curve.EntryCount())), _CMP_LT_OQ),
        _mm256_cmp_ps(t, _mm256_set1_ps(curve.LookupPlace()), _CMP_GE_OQ));
    if (_mm256_movemask_ps(inside) != 0xff) {
        for (int k = 0; k < 8; ++k) out[k] = MapWithCurveTable(map, curve, g, x + k, y);
        return;
    }
    const __m256i i = _mm256_cvttps_epi32(t);
    const __m256 f = _mm256_sub_ps(t, _mm256_cvtepi32_ps(i));
    const __m256 a = _mm256_i32gather_ps(curve.Entries(), i, 4);
    const __m256 b = _mm256_i32gather_ps(curve.Entries() + 1, i, 4);
    const __m256 factor = _mm256_add_ps(a, _mm256_mul_ps(f, _mm256_sub_ps(b, a)));
    if (_mm256_movemask_ps(_mm256_cmp_ps(factor, factor, _CMP_UNORD_Q)) != 0) {
        for (int k = 0; k < 8; ++k) out[k] = MapWithCurveTable(map, curve, g, x + k, y);
        return;
    }
    const __m256 xs = _mm256_mul_ps(_mm256_mul_ps(X, factor), _mm256_set1_ps(s.Sx));
    const __m256 ys = _mm256_mul_ps(_mm256_mul_ps(Y, factor), _mm256_set1_ps(s.Sy));
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    auto nearEdge = [&](__m256 v, float half) {
        const __m256 away = _mm256_sub_ps(_mm256_and_ps(v, magnitude), _mm256_set1_ps(half));
        return _mm256_cmp_ps(_mm256_and_ps(away, magnitude), _mm256_set1_ps(curve.EdgeMargin()), _CMP_LT_OQ);
    };
    const int edge =
        _mm256_movemask_ps(_mm256_or_ps(nearEdge(xs, g.HalfSourceWidth), nearEdge(ys, g.HalfSourceHeight)));
    alignas(32) float xOut[8], yOut[8];
    _mm256_store_ps(xOut, xs);
    _mm256_store_ps(yOut, ys);
    for (int k = 0; k < 8; ++k) out[k] = (edge >> k) & 1 ? map(x + k, y) : SourceOffset{xOut[k], yOut[k]};
}
#endif

// Columns x .. x + count - 1 of row y into out[0 .. count - 1], eight at a time
// where `wide` (WideCurveMappingApplies) and the build has the wide registers.
[[gnu::always_inline]] inline void MapRunWithCurveTable(const PixelMapper& map, const RadialCurveTable& curve,
                                                        const PassGeometry& g, int x, int y, int count, bool wide,
                                                        SourceOffset* out) {
    int k = 0;
#if defined(__AVX2__)
    if (wide)
        for (; k + 8 <= count; k += 8) MapEightWithCurveTable(map, curve, g, x + k, y, out + k);
#else
    (void)wide;
#endif
    for (; k < count; ++k) out[k] = MapWithCurveTable(map, curve, g, x + k, y);
}

}  // namespace kelvaro
