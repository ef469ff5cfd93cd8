#pragma once
// A rectangle of the full-size result, rendered by the same pass as the save
// writes it: what a 1:1 view shows is what the save puts at those pixels.

#include "engine/Corrections.h"
#include "engine/PreparedLens.h"
#include "engine/RenderControl.h"
#include "pixels/ImageBuffer.h"

namespace kelvaro {

// Renders `region` (in the photo-sized result's pixels) into `target`, which has
// the region's size and 3 (blue-green-red) or 6 bytes per pixel. False when a
// stop was asked for.
bool RenderRegion(const PreparedLens& lens, const Corrections& values, const ImageBuffer& photo,
                  const CropRect& region, const ImageBuffer& target, const RenderControl& control = {});

}  // namespace kelvaro
