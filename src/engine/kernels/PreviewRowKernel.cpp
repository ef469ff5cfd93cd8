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

// Returns kCovered for a covered offset, otherwise a flag for each side it lies past. Offsets are
// centred, so adding the half size gives a position measured from the photo's edge: with a width
// of 100 and a half of 50, Xs = 60 gives 110, which is past the right. A corner pixel can carry
// two flags.
std::uint8_t EdgesOf(const PassGeometry& g, const SourceOffset& p) {
    if (g.Covered(p)) return PreviewRows::kCovered;
    std::uint8_t e = 0;
    if (p.Xs + g.HalfSourceWidth >= static_cast<float>(g.SourceWidth)) e |= PreviewRows::kPastRight;
    if (p.Xs + g.HalfSourceWidth <= 0.0f) e |= PreviewRows::kPastLeft;
    if (p.Ys + g.HalfSourceHeight >= static_cast<float>(g.SourceHeight)) e |= PreviewRows::kPastBottom;
    if (p.Ys + g.HalfSourceHeight <= 0.0f) e |= PreviewRows::kPastTop;
    return e;
}

}  // namespace

// Maps one preview row in batches of kMappingBatch and prefetches each batch's source reads. It
// then samples every pixel and records its edge flags.
template <>
[[gnu::flatten]] void PreviewRows::RenderAt<KernelLevel::KELVARO_KERNEL_LEVEL>(const ImageBuffer& source,
                                                                              const ImageBuffer& target,
                                                                              bool nearest, int y) {
    const bool source16 = source.BytesPerPixel == kBytesPerPixel16;
    // One flag byte for each preview pixel, Width of them per row.
    std::uint8_t* edges = EdgeFlags.get() + static_cast<std::size_t>(y) * Width;
    std::uint8_t* dest = target.Pixel(0, y);
    SourceOffset batch[kMappingBatch];
    const bool wide = WideCurveMappingApplies(Map);
    for (int x0 = 0; x0 < Width; x0 += kMappingBatch) {
        const int count = std::min(kMappingBatch, Width - x0);
        // Exact sends every pixel through the full mapping; otherwise the curve table is used,
        // eight pixels at a time where wide allows.
        if (Exact)
            for (int k = 0; k < count; ++k) batch[k] = Map(x0 + k, y);
        else
            MapRunWithCurveTable(Map, Curve, Geometry, x0, y, count, wide, batch);
        // A preview row crosses the photo's rows along a curve, where the hardware
        // cannot guess the next address: the batch's reads are announced at once.
        for (int k = 0; k < count; ++k) {
            const SourceOffset& p = batch[k];
            if (!Geometry.Covered(p)) continue;
            const int c = static_cast<int>(Geometry.Column(p)), r = static_cast<int>(Geometry.Row(p));
            // These are the bounds SampleTable8 uses; pixels outside them are not prefetched.
            if (c < 1 || r < 1 || c > source.Width - 3 || r > source.Height - 3) continue;
            const std::uint8_t* at = source.Pixel(c, r);
            __builtin_prefetch(at);
            // Bicubic reads rows r - 1 to r + 2, while nearest prefetches only row r.
            if (!nearest) {
                __builtin_prefetch(at - source.Pitch);
                __builtin_prefetch(at + source.Pitch);
                __builtin_prefetch(at + 2 * source.Pitch);
            }
        }
        for (int k = 0; k < count; ++k, dest += target.BytesPerPixel) {
            const SourceOffset& p = batch[k];
            edges[x0 + k] = EdgesOf(Geometry, p);
            if (edges[x0 + k] != kCovered) {
                // FirstPast and LastPast widen to the first and last row where this column fell
                // outside the photo. The loop still advances dest, so the pixel is left unwritten.
                FirstPast[x0 + k] = std::min(FirstPast[x0 + k], y);
                LastPast[x0 + k] = std::max(LastPast[x0 + k], y);
                continue;
            }
            // 16-bit sources take the exact 16-bit sampler, and 3-byte targets outside Exact take
            // the table sampler. Anything else goes to the exact 8-bit sampler.
            if (nearest)
                SampleNearest(source, Geometry.Column(p), Geometry.Row(p), dest);
            else if (source16)
                SampleBicubic16(source, Geometry.Column(p), Geometry.Row(p), dest, target.BytesPerPixel);
            else if (target.BytesPerPixel == 3 && !Exact)
                SampleTable8(source, Weights, Geometry.Column(p), Geometry.Row(p), dest);
            else
                SampleBicubic8(source, Geometry.Column(p), Geometry.Row(p), dest, target.BytesPerPixel);
        }
    }
}

}  // namespace kelvaro
