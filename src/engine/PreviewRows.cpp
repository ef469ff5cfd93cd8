/*
 * Sizes the row renderer's buffers once per render. The tabled lens curve is built only when the
 * pass is not exact.
 */
#include "engine/PreviewRows.h"

#include <algorithm>

#include "engine/FullSizeBands.h"

namespace kelvaro {

PreviewRows::PreviewRows(const PixelMapper& map, const PassGeometry& g, int width, int height, bool exact)
    : Map(map),
      Geometry(g),
      Width(width),
      Exact(exact),
      Weights(CatmullRomWeights().data()),
      EdgeFlags(new std::uint8_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]),
      FirstPast(new int[static_cast<std::size_t>(width)]),
      LastPast(new int[static_cast<std::size_t>(width)]) {
    // First at height and last at -1 means no pixel past the photo, so that column's covered-area
    // loop runs zero times.
    std::fill_n(FirstPast.get(), width, height);
    std::fill_n(LastPast.get(), width, -1);
    if (!exact) Curve.Build(map.Setup, LargestSquaredRadius(map, CropRect{0, 0, width, height}));
}

}  // namespace kelvaro
