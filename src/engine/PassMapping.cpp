/*
 * Builds each pass's mapping once: the setup with its fit table, the per-column and per-row tables
 * only where they apply, and the photo's extent around the mapped offsets.
 */
#include "engine/PassMapping.h"

#include <algorithm>

namespace kelvaro {

RenderSize FullSizeRenderSize(int photoWidth, int photoHeight) {
    return {photoWidth, photoHeight, photoWidth, photoHeight,
            static_cast<float>(std::max(photoWidth, photoHeight)) / 2.0f};
}

// Members initialise in declaration order, so FitTable exists before BuildMapping fills it, and
// Constants is ready before SeparableMapping::Applies reads it.
PassMapping::PassMapping(const PreparedLens& lens, const Corrections& values, const RenderSize& size, bool quickPass)
    : Constants(BuildMapping(lens, values, size, quickPass, FitTable)), UsesTables(SeparableMapping::Applies(Constants)) {
    if (UsesTables) Tables.Build(Constants);
    Geometry.SourceWidth = size.SourceWidth;
    Geometry.SourceHeight = size.SourceHeight;
    Geometry.HalfSourceWidth = static_cast<float>(size.SourceWidth) / 2.0f;
    Geometry.HalfSourceHeight = static_cast<float>(size.SourceHeight) / 2.0f;
}

}  // namespace kelvaro
