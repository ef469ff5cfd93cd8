#pragma once
// A rectangle of the full-size result, rendered by the same pass as the save
// writes it: what a 1:1 view shows is what the save puts at those pixels.

#include "engine/LensModel.h"
#include "engine/RenderHost.h"
#include "pixels/ImageBuffer.h"

namespace kelvaro {

// Renders `region` (in the photo-sized result's pixels) into `target`, which has
// the region's size and 3 (blue-green-red) or 6 bytes per pixel. False when the
// host asked to stop.
bool RenderRegion(LensModel& lens, RenderHost& host, const ImageBuffer& photo, const CropRect& region,
                  const ImageBuffer& target);

}  // namespace kelvaro
