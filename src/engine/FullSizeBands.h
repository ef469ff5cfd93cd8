#pragma once
// The full-size pixel pass: bands of rows rendered on every core and handed in
// order to a BandSink. The exact pass maps and samples every pixel as the
// previews' exact sampler does; the quick pass reads the lens curve from a table,
// and for 8-bit output the bicubic weights too, and stays within a level of it
// (16-bit output: on average within an eighth of a level).

#include <cmath>

#include "pixels/ArrivingRows.h"
#include "pixels/BandSink.h"
#include "engine/CubicWeightTable.h"
#include "engine/CurveTable.h"
#include "engine/PassGeometry.h"
#include "engine/RenderControl.h"

namespace kelvaro {

constexpr int kFullSizeBandRows = 32;

// Pixels mapped before any is sampled: the mapping's long chains of square
// roots, divisions and arctangents then overlap from pixel to pixel instead of
// waiting on each other through the sampler.
constexpr int kMappingBatch = 64;

// One pixel mapped through the curve table. Near the photo's edge, where the
// table's small error could turn a covered pixel black or the other way round,
// the exact mapping answers.
[[gnu::always_inline]] inline SourceOffset MapWithCurveTable(const PixelMapper& map, const RadialCurveTable& curve,
                                                             const PassGeometry& g, int x, int y) {
    const float margin = curve.EdgeMargin();
    float X, Y;
    map.Projected(x, y, X, Y);
    const SourceOffset s = MapFromProjectionTabled(map.Setup, curve, X, Y);
    if (std::fabs(std::fabs(s.Xs) - g.HalfSourceWidth) < margin ||
        std::fabs(std::fabs(s.Ys) - g.HalfSourceHeight) < margin)
        return map(x, y);
    return s;
}

struct FullSizePixels {
    const PixelMapper* Map = nullptr;
    PassGeometry Geometry;
    ImageBuffer Source;
    bool Quick = false;  // the curve table; the weight table too for 8-bit output
    const RadialCurveTable* Curve = nullptr;
    const CubicWeights* Weights = nullptr;
    ArrivingRows* Arriving = nullptr;  // rows of the source still being decoded
};

// The largest squared radius the curve is asked for over the rectangle, from a
// coarse grid of its pixels with some room added; the table's range.
float LargestSquaredRadius(const PixelMapper& map, const CropRect& area);

// Renders `area` of the output in bands into the sink, with `threads` threads
// (the calling one included). Every thread looks for a stop between its bands; the
// calling thread alone reports progress (0..100, if asked). False when a stop was
// asked for or the sink refused a band; the bands after it are not rendered.
bool RenderBands(const RenderControl& control, bool showProgress, const FullSizePixels& pixels, const CropRect& area,
                 int threads, BandSink& sink);

// A sink that renders straight into an image of the output's size.
class ImageBandSink : public BandSink {
public:
    ImageBandSink(const ImageBuffer& target, const CropRect& area) : Target(target), Area(area) {}
    bool Begin(int, int, int bandRows, int) override {
        BandRows = bandRows;
        return true;
    }
    ImageBuffer BandTarget(int band, int, int rows) override {
        ImageBuffer b = Target;
        b.Bits = Target.Pixel(Area.Left, Area.Top + band * BandRows);
        b.Width = Area.Right - Area.Left;
        b.Height = rows;
        return b;
    }
    bool WriteBand(int, int, int) override { return true; }

private:
    ImageBuffer Target;
    CropRect Area;
    int BandRows = 0;
};

}  // namespace kelvaro
