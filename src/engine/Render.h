#pragma once
// The render driver: every output pixel mapped back into the photo and sampled,
// for the live preview, its quick low-resolution pass, or the full-size result.

#include "pixels/ArrivingRows.h"
#include "pixels/BandSink.h"
#include "engine/Corrections.h"
#include "engine/PreparedLens.h"
#include "engine/RenderControl.h"
#include "pixels/ImageBuffer.h"

namespace kelvaro {

enum class RenderMode { Preview, QuickPass, FullSize };

struct RenderRequest {
    RenderMode Mode = RenderMode::Preview;
    bool ShowProgress = false;  // FullSize: progress goes to RenderControl::Progress
    ImageBuffer Source;         // the photo, at its own size
    // The output: the photo's size for FullSize; for the previews the caller's
    // buffer at preview size, 8-bit, filled black beforehand.
    ImageBuffer Target;
    int PreviewSize = 1024;  // longer edge of a full preview; sets its curve's scale
    // FullSize: when given, the rows of BandArea (a rectangle of the photo-sized
    // output) go here in bands, and Target is not used.
    BandSink* Bands = nullptr;
    CropRect BandArea;
    // Every pixel mapped with the exact lens curve and sampled with exact bicubic
    // weights. Otherwise 8-bit output reads both from tables (within one level of
    // the exact result); 16-bit full-size output reads the curve from its table
    // (on average within an eighth of a level).
    bool Exact = false;
    // Threads of the full-size pass; 0 uses every core. Results do not depend on it.
    int Threads = 0;
    // FullSize: the photo's rows are still being decoded; each pixel waits for the
    // rows it reads. The pass stops (not Completed) when they never come.
    ArrivingRows* Arriving = nullptr;
};

// The covered part of a preview's output, in output pixels.
struct CoveredArea {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct RenderResult {
    // False: the render was stopped (RenderControl::Stop) before it was complete.
    bool Completed = false;
    // Previews: the covered area, limited and nudged for the crop frame, and
    // whether the frame follows it ("Auto" in the values the render used).
    CoveredArea Covered;
    bool FrameFollowsCover = false;
};

// The render: a function of its inputs alone. `lens` must be prepared for `values`
// and the photo's size (LensKeyFor); std::invalid_argument otherwise.
RenderResult Render(const PreparedLens& lens, const Corrections& values, const RenderRequest& request,
                    const RenderControl& control = {});

// After the pass: limited to keep at least the middle fifth, nudged inwards,
// and reduced about its centre to the photo's proportions when asked.
CoveredArea FinishCoveredArea(CoveredArea area, int W, int H, bool keepProportions, float sourceAspect);

// Rows of the preview bitmaps: `size` on the long side, the short side rounded and made even.
void PreviewDimensions(int photoWidth, int photoHeight, int size, int& width, int& height);

}  // namespace kelvaro
