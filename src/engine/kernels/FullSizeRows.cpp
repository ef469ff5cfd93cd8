// The full-size pass's rows, compiled once for every kernel level: the build
// names the level (KELVARO_KERNEL_LEVEL) and its compiler flags, and the
// headers below then take the widest registers those flags allow. Everything
// here stays inside this file but the one entry point (the row functions are
// flattened), so no level's code can stand in for another's when the program
// is linked; cmake/CheckKernelSymbols.cmake checks that.

#include <algorithm>
#include <cmath>

#include "engine/FullSizeRows.h"
#include "engine/Samplers.h"
#include "engine/TableSampler.h"
#include "engine/WideCurveMapping.h"

namespace kelvaro {
namespace {

enum class Sampler { Table8, Exact8, Exact16 };

// The rows of the source a batch of mapped pixels reads (the bicubic neighbours of
// the lowest one, and one more), waited for when they have not all arrived yet.
// False when they never will.
[[gnu::noinline]] bool WaitForBatchRows(const FullSizePixels& p, const SourceOffset* batch, int count,
                                        std::uint32_t& ready) {
    const PassGeometry& g = p.Geometry;
    // A pixel past the top or bottom edge reads nothing; one past the sides only
    // asks for rows that are there anyway. Whole numbers, so that the loop runs in
    // the wide registers.
    int lowest = 0;
    for (int k = 0; k < count; ++k) {
        const SourceOffset& s = batch[k];
        const int row = std::fabs(s.Ys) <= g.HalfSourceHeight ? static_cast<int>(g.Row(s)) + 4 : 0;
        lowest = std::max(lowest, row);
    }
    const auto needed = static_cast<std::uint32_t>(std::min(lowest, g.SourceHeight));
    if (needed <= ready) return true;
    ready = p.Arriving->Ready();
    if (needed <= ready) return true;
    if (!p.Arriving->WaitFor(needed)) return false;
    ready = p.Arriving->Ready();
    return true;
}

// Flattened: every function the row calls is compiled into it, for this
// level, rather than shared by name with the other levels' objects.
template <bool TabledCurve, Sampler Kind, bool Arriving>
[[gnu::flatten]] bool RenderRow(const FullSizePixels& p, int x0, int x1, int y, std::uint8_t* dest, int destBytes) {
    const PassGeometry& g = p.Geometry;
    SourceOffset batch[kMappingBatch];
    std::uint32_t ready = 0;
    if constexpr (Arriving) ready = p.Arriving->Ready();
    const bool wide = TabledCurve && WideCurveMappingApplies(*p.Map);
    for (int xs = x0; xs < x1; xs += kMappingBatch) {
        const int count = std::min(kMappingBatch, x1 - xs);
        if constexpr (TabledCurve)
            MapRunWithCurveTable(*p.Map, *p.Curve, g, xs, y, count, wide, batch);
        else
            for (int k = 0; k < count; ++k) batch[k] = (*p.Map)(xs + k, y);
        if constexpr (Arriving) {
            if (ready < static_cast<std::uint32_t>(g.SourceHeight) && !WaitForBatchRows(p, batch, count, ready))
                return false;
        }
        for (int k = 0; k < count; ++k, dest += destBytes) {
            const SourceOffset& s = batch[k];
#if defined(__AVX2__)
            if constexpr (Kind == Sampler::Table8) {
                if (k + 1 < count && g.Covered(s) && g.Covered(batch[k + 1]) &&
                    SampleTable8Pair(p.Source, p.Weights, g.Column(s), g.Row(s), g.Column(batch[k + 1]),
                                     g.Row(batch[k + 1]), dest, dest + destBytes)) {
                    ++k;
                    dest += destBytes;
                    continue;
                }
            }
#endif
            if (g.Covered(s)) {
                if constexpr (Kind == Sampler::Table8)
                    SampleTable8(p.Source, p.Weights, g.Column(s), g.Row(s), dest);
                else if constexpr (Kind == Sampler::Exact16)
                    SampleBicubic16(p.Source, g.Column(s), g.Row(s), dest, destBytes);
                else
                    SampleBicubic8(p.Source, g.Column(s), g.Row(s), dest, destBytes);
            } else if (destBytes == kBytesPerPixel16) {
                std::fill(dest, dest + kBytesPerPixel16, std::uint8_t{0});
            } else {
                dest[0] = dest[1] = dest[2] = 0;
            }
        }
    }
    return true;
}

template <bool Arriving>
FullSizeRowRenderer ChooseRendererFor(const FullSizePixels& p, int destBytes) {
    const bool source16 = p.Source.BytesPerPixel == kBytesPerPixel16;
    if (!p.Quick)
        return source16 ? RenderRow<false, Sampler::Exact16, Arriving> : RenderRow<false, Sampler::Exact8, Arriving>;
    // 16-bit output takes the curve from the table and computes the weights exactly.
    if (source16) return RenderRow<true, Sampler::Exact16, Arriving>;
    return p.Source.BytesPerPixel == 3 && destBytes != kBytesPerPixel16 ? RenderRow<true, Sampler::Table8, Arriving>
                                                                        : RenderRow<true, Sampler::Exact8, Arriving>;
}

}  // namespace

template <>
FullSizeRowRenderer ChooseFullSizeRowRenderer<KernelLevel::KELVARO_KERNEL_LEVEL>(const FullSizePixels& p,
                                                                                 int destBytes) {
    return p.Arriving ? ChooseRendererFor<true>(p, destBytes) : ChooseRendererFor<false>(p, destBytes);
}

}  // namespace kelvaro
