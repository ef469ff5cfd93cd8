/*
 * Renders one rectangle of the full-size result into a region-sized image, through the same
 * full-size band path as the save.
 */
#include "engine/RegionRender.h"

#include "engine/FullSizeBands.h"
#include "engine/Render.h"

namespace kelvaro {

bool RenderRegion(const PreparedLens& lens, const Corrections& values, const ImageBuffer& photo,
                  const CropRect& region, const ImageBuffer& target, const RenderControl& control) {
    // The sink gets a rectangle of the region's size, while BandArea carries the region's place in
    // the result.
    ImageBandSink sink(target, CropRect{0, 0, region.Right - region.Left, region.Bottom - region.Top});
    RenderRequest request;
    request.Mode = RenderMode::FullSize;
    request.Source = photo;
    request.Bands = &sink;
    request.BandArea = region;
    // A lens prepared for other values or another photo size makes Render throw
    // std::invalid_argument, which passes through here.
    return Render(lens, values, request, control).Completed;
}

}  // namespace kelvaro
