#include "engine/Render.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/FullSizeBands.h"
#include "engine/MapPixel.h"
#include "engine/PassMapping.h"
#include "engine/PreviewRows.h"
#include "engine/RenderThreads.h"
#include "engine/Samplers.h"

namespace kelvaro {

namespace {

int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// The order of these four tests is part of the result: each sees the bounds
// as the previous ones left them.
void UpdateCoveredArea(CoveredArea& a, std::uint8_t edges, int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if ((edges & PreviewRows::kPastRight) && fx < a.Right && a.Top + 10 < fy && fy < a.Bottom - 10) a.Right = fx;
    if ((edges & PreviewRows::kPastLeft) && fx > a.Left && a.Top + 10 < fy && fy < a.Bottom - 10) a.Left = fx;
    if ((edges & PreviewRows::kPastBottom) && fy < a.Bottom && a.Left + 10 < fx && fx < a.Right - 10) a.Bottom = fy;
    if ((edges & PreviewRows::kPastTop) && fy > a.Top && a.Left + 10 < fx && fx < a.Right - 10) a.Top = fy;
}

// A sink of bands gets only its rectangle; an image of the output's size gets everything.
// False when a stop was asked for, or a band was refused.
bool RenderFullSize(const RenderControl& control, const RenderRequest& request, const PixelMapper& map, const PassGeometry& g) {
    const CropRect whole{0, 0, map.Setup.W, map.Setup.H};
    const CropRect area = request.Bands ? request.BandArea : whole;
    if (area.Right <= area.Left || area.Bottom <= area.Top) return false;
    FullSizePixels pixels;
    pixels.Map = &map;
    pixels.Geometry = g;
    pixels.Source = request.Source;
    pixels.Quick = !request.Exact;
    pixels.Arriving = request.Arriving;
    RadialCurveTable curve;
    if (pixels.Quick) {
        // Over the whole output, so that a cropped result is exactly that part of the whole one.
        curve.Build(map.Setup, LargestSquaredRadius(map, whole));
        pixels.Curve = &curve;
        pixels.Weights = CatmullRomWeights().data();
    }
    const int threads = request.Threads > 0 ? request.Threads : DefaultRenderThreads();
    ImageBandSink image(request.Target, whole);
    BandSink& sink = request.Bands ? *request.Bands : image;
    return RenderBands(control, request.ShowProgress, pixels, area, threads, sink);
}

}  // namespace

void PreviewDimensions(int photoWidth, int photoHeight, int size, int& width, int& height) {
    const int longSide = std::max(photoWidth, photoHeight);
    const int shortSide = std::min(photoWidth, photoHeight);
    int scaledShort = RoundToInt(static_cast<double>(shortSide) * size / longSide);
    if (scaledShort % 2 != 0) scaledShort += 1;
    // A photo thousands of times longer than high still gets a row pair to map.
    scaledShort = std::max(scaledShort, 2);
    width = photoWidth >= photoHeight ? size : scaledShort;
    height = photoWidth >= photoHeight ? scaledShort : size;
}

CoveredArea FinishCoveredArea(CoveredArea a, int W, int H, bool keepProportions, float sourceAspect) {
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    a.Left = std::min(a.Left, 0.4f * w) + 1.0f;
    a.Right = std::max(a.Right, 0.6f * w) - 0.5f;
    a.Top = std::min(a.Top, 0.4f * h) + 1.0f;
    a.Bottom = std::max(a.Bottom, 0.6f * h) - 0.5f;
    if (keepProportions) {
        const float bw = a.Right - a.Left;
        const float bh = a.Bottom - a.Top;
        if (bw > bh * sourceAspect) {
            const float inset = (bw - bh * sourceAspect) / 2.0f;
            a.Left += inset;
            a.Right -= inset;
        } else {
            const float inset = (bh - bw / sourceAspect) / 2.0f;
            a.Top += inset;
            a.Bottom -= inset;
        }
    }
    return a;
}

RenderResult Render(const PreparedLens& lens, const Corrections& values, const RenderRequest& request,
                    const RenderControl& control) {
    RenderResult result;
    const RenderMode mode = request.Mode;
    if (!(lens.Key() == LensKeyFor(values, request.Source.Width, request.Source.Height)))
        throw std::invalid_argument("the lens was prepared for other values or another photo size");

    RenderSize size;
    // Bands of the output come at the photo's own size.
    const ImageBuffer& output = request.Bands ? request.Source : request.Target;
    size.W = output.Width;
    size.H = output.Height;
    size.SourceWidth = request.Source.Width;
    size.SourceHeight = request.Source.Height;
    if (mode == RenderMode::FullSize)
        size.R0 = static_cast<float>(std::max(size.W, size.H)) / 2.0f;
    else if (mode == RenderMode::QuickPass)
        size.R0 = 150.0f;
    else
        size.R0 = static_cast<float>(request.PreviewSize / 2);

    const PassMapping pass(lens, values, size, mode == RenderMode::QuickPass);
    if (mode == RenderMode::FullSize && request.ShowProgress && control.Progress) control.Progress(0);
    const PixelMapper map = pass.Mapper();
    const PassGeometry& g = pass.Photo();

    if (mode == RenderMode::FullSize) {
        result.Completed = RenderFullSize(control, request, map, g);
        return result;
    }

    const bool nearest = mode == RenderMode::QuickPass || values.NearestPreview;
    PreviewRows rows(map, g, size.W, size.H, request.Exact);
    for (int y = 0; y < size.H; ++y) {
        if (mode == RenderMode::Preview && control.StopRequested()) return result;
        rows.Render(request.Source, request.Target, nearest, y);
    }
    // The covered-area bounds depend on the order of visits: column by column,
    // walking up from the bottom row.
    CoveredArea area{0.0f, 0.0f, static_cast<float>(size.W - 1), static_cast<float>(size.H - 1)};
    // Columns without pixels past the photo, and the rows beyond a column's
    // first and last such pixel, change nothing and are skipped.
    for (int x = 0; x < size.W; ++x)
        for (int y = rows.LastRowPast(x); y >= rows.FirstRowPast(x); --y)
            if (rows.Edges(x, y) != PreviewRows::kCovered) UpdateCoveredArea(area, rows.Edges(x, y), x, y);

    const float sourceAspect = static_cast<float>(size.SourceWidth) / static_cast<float>(size.SourceHeight);
    result.Covered = FinishCoveredArea(area, size.W, size.H, values.AutoCrop && values.KeepProportions, sourceAspect);
    result.FrameFollowsCover = values.AutoCrop;
    result.Completed = true;
    return result;
}

}  // namespace kelvaro
