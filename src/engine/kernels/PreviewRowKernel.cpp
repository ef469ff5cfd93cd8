// The preview's rows, compiled once for every kernel level as the full-size
// rows are (FullSizeRows.cpp says how).

#include <algorithm>

#include "engine/FullSizeBands.h"
#include "engine/PreviewRows.h"
#include "engine/Samplers.h"
#include "engine/TableSampler.h"
#include "engine/WideCurveMapping.h"

namespace kelvaro {

namespace {

std::uint8_t EdgesOf(const PassGeometry& g, const SourceOffset& p) {
    if (g.Covered(p)) return PreviewRows::kCovered;
    std::uint8_t e = 0;
    if (p.Xs + g.halfSrcW >= static_cast<float>(g.srcW)) e |= PreviewRows::kPastRight;
    if (p.Xs + g.halfSrcW <= 0.0f) e |= PreviewRows::kPastLeft;
    if (p.Ys + g.halfSrcH >= static_cast<float>(g.srcH)) e |= PreviewRows::kPastBottom;
    if (p.Ys + g.halfSrcH <= 0.0f) e |= PreviewRows::kPastTop;
    return e;
}

}  // namespace

template <>
[[gnu::flatten]] void PreviewRows::RenderAt<KernelLevel::KELVARO_KERNEL_LEVEL>(const ImageBuffer& source,
                                                                              const ImageBuffer& target,
                                                                              bool nearest, int y) {
    const bool source16 = source.BytesPerPixel == kBytesPerPixel16;
    std::uint8_t* edges = edges_.get() + static_cast<std::size_t>(y) * width_;
    std::uint8_t* dest = target.Pixel(0, y);
    SourceOffset batch[kMappingBatch];
    const bool wide = WideCurveMappingApplies(map_);
    for (int x0 = 0; x0 < width_; x0 += kMappingBatch) {
        const int count = std::min(kMappingBatch, width_ - x0);
        if (exact_)
            for (int k = 0; k < count; ++k) batch[k] = map_(x0 + k, y);
        else
            MapRunWithCurveTable(map_, curve_, g_, x0, y, count, wide, batch);
        // A preview row crosses the photo's rows along a curve, where the hardware
        // cannot guess the next address: the batch's reads are announced at once.
        for (int k = 0; k < count; ++k) {
            const SourceOffset& p = batch[k];
            if (!g_.Covered(p)) continue;
            const int c = static_cast<int>(g_.Column(p)), r = static_cast<int>(g_.Row(p));
            if (c < 1 || r < 1 || c > source.Width - 3 || r > source.Height - 3) continue;
            const std::uint8_t* at = source.Pixel(c, r);
            __builtin_prefetch(at);
            if (!nearest) {
                __builtin_prefetch(at - source.Pitch);
                __builtin_prefetch(at + source.Pitch);
                __builtin_prefetch(at + 2 * source.Pitch);
            }
        }
        for (int k = 0; k < count; ++k, dest += target.BytesPerPixel) {
            const SourceOffset& p = batch[k];
            edges[x0 + k] = EdgesOf(g_, p);
            if (edges[x0 + k] != kCovered) {
                firstPast_[x0 + k] = std::min(firstPast_[x0 + k], y);
                lastPast_[x0 + k] = std::max(lastPast_[x0 + k], y);
                continue;
            }
            if (nearest)
                SampleNearest(source, g_.Column(p), g_.Row(p), dest);
            else if (source16)
                SampleBicubic16(source, g_.Column(p), g_.Row(p), dest, target.BytesPerPixel);
            else if (target.BytesPerPixel == 3 && !exact_)
                SampleTable8(source, weights_, g_.Column(p), g_.Row(p), dest);
            else
                SampleBicubic8(source, g_.Column(p), g_.Row(p), dest, target.BytesPerPixel);
        }
    }
}

}  // namespace kelvaro
