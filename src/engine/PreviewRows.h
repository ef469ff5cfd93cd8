#pragma once
// The preview's pixels row by row: neighbouring output pixels then read
// neighbouring bytes of the photo, where a column would walk a new memory page
// for every pixel. The lens curve and the bicubic weights come from tables, as
// for 8-bit full-size results. Which side of the photo each pixel falls past is
// kept, so that the covered area can still be worked out column by column
// afterwards, in the order its bounds depend on.

#include <cstdint>
#include <memory>

#include "engine/CubicWeightTable.h"
#include "engine/CurveTable.h"
#include "engine/KernelLevel.h"
#include "pixels/ImageBuffer.h"
#include "engine/PassGeometry.h"

namespace kelvaro {

class PreviewRows {
public:
    enum Edge : std::uint8_t { kCovered = 1, kPastRight = 2, kPastLeft = 4, kPastBottom = 8, kPastTop = 16 };

    // Sized once per render; nothing is allocated per pixel. `exact`: the exact lens
    // curve and bicubic weights, as a full-size exact pass reads them.
    PreviewRows(const PixelMapper& map, const PassGeometry& g, int width, int height, bool exact = false);

    // Row y mapped and sampled into the 8-bit target, by the active kernel level.
    void Render(const ImageBuffer& source, const ImageBuffer& target, bool nearest, int y);

    // Render in one level's build (kernels/PreviewRowKernel.cpp).
    template <KernelLevel Level>
    void RenderAt(const ImageBuffer& source, const ImageBuffer& target, bool nearest, int y);

    std::uint8_t Edges(int x, int y) const { return EdgeFlags[static_cast<std::size_t>(y) * Width + x]; }

    // The rows between which column x has pixels past the photo; none when first > last.
    int FirstRowPast(int x) const { return FirstPast[x]; }
    int LastRowPast(int x) const { return LastPast[x]; }

private:
    const PixelMapper& Map;
    PassGeometry Geometry;
    int Width;
    bool Exact;
    const CubicWeights* Weights;
    RadialCurveTable Curve;
    std::unique_ptr<std::uint8_t[]> EdgeFlags;  // every byte is written before it is read
    std::unique_ptr<int[]> FirstPast, LastPast;
};

template <>
void PreviewRows::RenderAt<KernelLevel::Portable>(const ImageBuffer&, const ImageBuffer&, bool, int);
template <>
void PreviewRows::RenderAt<KernelLevel::Sse41>(const ImageBuffer&, const ImageBuffer&, bool, int);
template <>
void PreviewRows::RenderAt<KernelLevel::Avx2>(const ImageBuffer&, const ImageBuffer&, bool, int);

inline void PreviewRows::Render(const ImageBuffer& source, const ImageBuffer& target, bool nearest, int y) {
    AtActiveKernelLevel([&](auto level) { RenderAt<level()>(source, target, nearest, y); });
}

}  // namespace kelvaro
