#pragma once
// The render driver: every output pixel mapped back into the photo and sampled,
// for the live preview, its quick low-resolution pass, or the full-size result.

#include "engine/BandSink.h"
#include "engine/ImageBuffer.h"
#include "engine/RenderHost.h"
#include "engine/TLens.h"

namespace kelvaro {

enum class RenderMode { Preview, QuickPass, FullSize };

struct RenderRequest {
    RenderMode Mode = RenderMode::Preview;
    bool ShowProgress = false;
    // FullSize samples this buffer; the previews sample the photo the engine
    // holds (SourceBits...). Its size is the photo's size in every mode.
    ImageBuffer Source;
    ImageBuffer Target;  // FullSize only, unless Bands is given
    // FullSize: the crop rectangle's rows go here in bands, and Target is not used.
    BandSink* Bands = nullptr;
    // FullSize: every pixel mapped with the exact lens curve and sampled with
    // exact bicubic weights. Otherwise 8-bit output reads both from tables
    // (within one level of the exact result); 16-bit output is always exact.
    bool Exact = false;
    int PreviewWidth = 0, PreviewHeight = 0;  // the "Before" preview's size
    int QuickWidth = 0, QuickHeight = 0;      // 300 on the long side
    int PreviewSize = 1024;                    // longer edge of the preview bitmaps
    // Threads of the full-size pass; 0 uses every core. Results do not depend on it.
    int Threads = 0;
};

struct RenderResult {
    bool Completed = false;  // false: a preview was abandoned after a quick pass
    CropRect Crop;           // FullSize: the part of the output to keep
                             // (Completed false: empty, or a band was refused)
};

// The covered part of a preview's output, in output pixels.
struct CoveredArea {
    float left = 0, top = 0, right = 0, bottom = 0;
};

RenderResult Render(TLens& lens, RenderHost& host, const RenderRequest& request);

// After the pass: limited to keep at least the middle fifth, nudged inwards,
// and reduced about its centre to the photo's proportions when asked.
CoveredArea FinishCoveredArea(CoveredArea area, int W, int H, bool keepProportions, float sourceAspect);

CropFramePlacement PlaceFrameOverCoveredArea(const CoveredArea& area, int H, const PixelRect& display,
                                             int controlWidth);

CropRect MapCropFrameToOutput(const CropOpening& frame, const PixelRect& display, int W, int H);

// Rows of the preview bitmaps: `size` on the long side, the short side rounded and made even.
void PreviewDimensions(int photoWidth, int photoHeight, int size, int& width, int& height);

}  // namespace kelvaro
