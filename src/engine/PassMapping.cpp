#include "engine/PassMapping.h"

#include <algorithm>

namespace kelvaro {

RenderSize FullSizeRenderSize(int photoWidth, int photoHeight) {
    return {photoWidth, photoHeight, photoWidth, photoHeight,
            static_cast<float>(std::max(photoWidth, photoHeight)) / 2.0f};
}

PassMapping::PassMapping(const PreparedLens& lens, const Corrections& values, const RenderSize& size, bool quickPass)
    : Constants(BuildMapping(lens, values, size, quickPass, FitTable)), UsesTables(SeparableMapping::Applies(Constants)) {
    if (UsesTables) Tables.Build(Constants);
    Geometry.srcW = size.srcW;
    Geometry.srcH = size.srcH;
    Geometry.halfSrcW = static_cast<float>(size.srcW) / 2.0f;
    Geometry.halfSrcH = static_cast<float>(size.srcH) / 2.0f;
}

}  // namespace kelvaro
