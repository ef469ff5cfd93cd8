#include "engine/PreviewRows.h"

#include <algorithm>

#include "engine/FullSizeBands.h"

namespace kelvaro {

PreviewRows::PreviewRows(const PixelMapper& map, const PassGeometry& g, int width, int height, bool exact)
    : map_(map),
      g_(g),
      width_(width),
      exact_(exact),
      weights_(CatmullRomWeights().data()),
      edges_(new std::uint8_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]),
      firstPast_(new int[static_cast<std::size_t>(width)]),
      lastPast_(new int[static_cast<std::size_t>(width)]) {
    std::fill_n(firstPast_.get(), width, height);
    std::fill_n(lastPast_.get(), width, -1);
    if (!exact) curve_.Build(map.setup, LargestSquaredRadius(map, CropRect{0, 0, width, height}));
}

}  // namespace kelvaro
