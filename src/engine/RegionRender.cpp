#include "engine/RegionRender.h"

#include "engine/FullSizeBands.h"
#include "engine/Render.h"

namespace kelvaro {

bool RenderRegion(LensModel& lens, RenderHost& host, const ImageBuffer& photo, const CropRect& region,
                  const ImageBuffer& target) {
    ImageBandSink sink(target, CropRect{0, 0, region.Right - region.Left, region.Bottom - region.Top});
    RenderRequest request;
    request.Mode = RenderMode::FullSize;
    request.Source = photo;
    request.Bands = &sink;
    request.BandArea = region;
    return Render(lens, host, request).Completed;
}

}  // namespace kelvaro
