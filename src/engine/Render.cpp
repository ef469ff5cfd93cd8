#include "engine/Render.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/MapPixel.h"
#include "engine/MappingSetup.h"
#include "engine/ParameterSignature.h"
#include "engine/Samplers.h"
#include "engine/SeparableMapping.h"

namespace kelvaro {

namespace {

// Pixels handled between two looks at the window: few enough that the progress
// bar moves and input is answered within a few tens of milliseconds, and columns
// wide enough that each source row's memory page serves many pixels before the
// pass moves on (a narrow block walks a new page for every pixel).
constexpr int kFullSizeBlockPixels = 1 << 20;

int FullSizeColumnBlock(int H) { return std::max(16, kFullSizeBlockPixels / std::max(H, 1)); }

int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

struct PassGeometry {
    float halfSrcW = 0, halfSrcH = 0;
    int srcW = 0, srcH = 0;

    bool Covered(const SourceOffset& p) const { return std::fabs(p.Xs) <= halfSrcW && std::fabs(p.Ys) <= halfSrcH; }
    float Column(const SourceOffset& p) const { return halfSrcW - 1.0f + p.Xs; }
    float Row(const SourceOffset& p) const { return halfSrcH - 1.0f + p.Ys; }
};

// The order of these four tests is part of the result: each sees the bounds
// as the previous ones left them.
void UpdateCoveredArea(CoveredArea& a, const PassGeometry& g, const SourceOffset& p, int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (p.Xs + g.halfSrcW >= static_cast<float>(g.srcW) && fx < a.right && a.top + 10 < fy && fy < a.bottom - 10)
        a.right = fx;
    if (p.Xs + g.halfSrcW <= 0.0f && fx > a.left && a.top + 10 < fy && fy < a.bottom - 10) a.left = fx;
    if (p.Ys + g.halfSrcH >= static_cast<float>(g.srcH) && fy < a.bottom && a.left + 10 < fx && fx < a.right - 10)
        a.bottom = fy;
    if (p.Ys + g.halfSrcH <= 0.0f && fy > a.top && a.left + 10 < fx && fx < a.right - 10) a.top = fy;
}

// Maps through the per-column and per-row tables when they apply, else pixel by pixel.
struct PixelMapper {
    const MappingSetup& setup;
    const SeparableMapping* separable;

    [[gnu::always_inline]] SourceOffset operator()(int x, int y) const {
        return separable ? separable->Map(setup, x, y) : MapPixel(setup, x, y);
    }
};

// Pixels mapped before any is sampled: the mapping's long chains of square
// roots, divisions and arctangents then overlap from pixel to pixel instead of
// waiting on each other through the sampler.
constexpr int kMappingBatch = 64;

template <bool Source16>
void FullSizeBlock(const PixelMapper& map, const PassGeometry& g, const ImageBuffer& source,
                   const ImageBuffer& target, int firstColumn, int endColumn, int threads) {
    const int H = map.setup.H;
    const int destBytes = target.BytesPerPixel;
    // Rows handed out a few at a time: the uncovered edges cost far less than the
    // middle, so fixed halves would leave one core idle.
#pragma omp parallel for schedule(dynamic, 16) num_threads(threads)
    for (int y = 0; y < H; ++y) {
        SourceOffset batch[kMappingBatch];
        for (int x0 = firstColumn; x0 < endColumn; x0 += kMappingBatch) {
            const int count = std::min(kMappingBatch, endColumn - x0);
            for (int k = 0; k < count; ++k) batch[k] = map(x0 + k, y);
            std::uint8_t* dest = target.Pixel(x0, y);
            for (int k = 0; k < count; ++k, dest += destBytes) {
                const SourceOffset& p = batch[k];
                if (g.Covered(p)) {
                    if constexpr (Source16) SampleBicubic16(source, g.Column(p), g.Row(p), dest, destBytes);
                    else SampleBicubic8(source, g.Column(p), g.Row(p), dest, destBytes);
                } else if (destBytes == kBytesPerPixel16) {
                    std::fill(dest, dest + kBytesPerPixel16, std::uint8_t{0});
                } else {
                    dest[0] = dest[1] = dest[2] = 0;
                }
            }
        }
    }
}

int ProgressAt(int x, int W) { return W > 1 ? RoundToInt(static_cast<double>(x) / (W - 1) * 100.0) : 100; }

// False when the host asked to stop before the last block.
bool FullSizePass(RenderHost& host, const RenderRequest& request, const PixelMapper& map, const PassGeometry& g) {
    const MappingSetup& setup = map.setup;
    const int threads = request.Threads > 0 ? request.Threads : omp_get_max_threads();
    const bool source16 = request.Source.BytesPerPixel == kBytesPerPixel16;
    const int block = FullSizeColumnBlock(setup.H);
    for (int x = 0; x < setup.W; x += block) {
        host.ProcessPendingMessages();
        if (host.StopRequested()) return false;
        if (request.ShowProgress) host.SetProgress(ProgressAt(x, setup.W));
        const int end = std::min(setup.W, x + block);
        if (source16) FullSizeBlock<true>(map, g, request.Source, request.Target, x, end, threads);
        else FullSizeBlock<false>(map, g, request.Source, request.Target, x, end, threads);
    }
    if (request.ShowProgress) host.SetProgress(ProgressAt(setup.W - 1, setup.W));
    return true;
}

// One column of a preview or quick pass: the whole column mapped first, then
// sampled, then the covered-area bounds, which depend on the order of visits,
// updated walking up from the bottom row. It stays on one core: a column is too
// little work to share, and a helper thread that the system keeps waiting would
// hold up every column of the preview.
void PreviewColumn(const ImageBuffer& source, const PixelMapper& map, const PassGeometry& g, const ImageBuffer& target,
                   bool nearest, int x, std::vector<SourceOffset>& column, CoveredArea& area) {
    const bool source16 = source.BytesPerPixel == kBytesPerPixel16;
    const int H = map.setup.H;
    for (int y = 0; y < H; ++y) column[y] = map(x, y);
    for (int y = 0; y < H; ++y) {
        const SourceOffset& p = column[y];
        if (!g.Covered(p)) continue;
        std::uint8_t* dest = target.Pixel(x, y);
        if (nearest) SampleNearest(source, g.Column(p), g.Row(p), dest);
        else if (source16) SampleBicubic16(source, g.Column(p), g.Row(p), dest, target.BytesPerPixel);
        else SampleBicubic8(source, g.Column(p), g.Row(p), dest, target.BytesPerPixel);
    }
    for (int y = H - 1; y >= 0; --y)
        if (!g.Covered(column[y])) UpdateCoveredArea(area, g, column[y], x, y);
}

}  // namespace

void PreviewDimensions(int photoWidth, int photoHeight, int size, int& width, int& height) {
    const int longSide = std::max(photoWidth, photoHeight);
    const int shortSide = std::min(photoWidth, photoHeight);
    int scaledShort = RoundToInt(static_cast<double>(shortSide) * size / longSide);
    if (scaledShort % 2 != 0) scaledShort += 1;
    width = photoWidth >= photoHeight ? size : scaledShort;
    height = photoWidth >= photoHeight ? scaledShort : size;
}

CoveredArea FinishCoveredArea(CoveredArea a, int W, int H, bool keepProportions, float sourceAspect) {
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    a.left = std::min(a.left, 0.4f * w) + 1.0f;
    a.right = std::max(a.right, 0.6f * w) - 0.5f;
    a.top = std::min(a.top, 0.4f * h) + 1.0f;
    a.bottom = std::max(a.bottom, 0.6f * h) - 0.5f;
    if (keepProportions) {
        const float bw = a.right - a.left;
        const float bh = a.bottom - a.top;
        if (bw > bh * sourceAspect) {
            const float inset = (bw - bh * sourceAspect) / 2.0f;
            a.left += inset;
            a.right -= inset;
        } else {
            const float inset = (bh - bw / sourceAspect) / 2.0f;
            a.top += inset;
            a.bottom -= inset;
        }
    }
    return a;
}

CropFramePlacement PlaceFrameOverCoveredArea(const CoveredArea& a, int H, const PixelRect& display,
                                             int controlWidth) {
    const double k = static_cast<double>(display.Bottom - display.Top) / H;
    CropFramePlacement p;
    p.PanelTopHeight = RoundToInt(k * a.top + display.Top);
    p.PanelBottomTop = RoundToInt(k * a.bottom + display.Top);
    p.PanelLeftWidth = std::max(RoundToInt(k * a.left + display.Left), 8);
    p.PanelRightLeft = std::min(RoundToInt(k * a.right + display.Left), controlWidth - 8);
    return p;
}

CropRect MapCropFrameToOutput(const CropOpening& f, const PixelRect& d, int W, int H) {
    CropRect c{0, 0, W, H};
    const int dw = d.Right - d.Left;
    const int dh = d.Bottom - d.Top;
    // Without a displayed preview there is no frame to map: keep everything.
    if (dw <= 0 || dh <= 0) return c;
    if (f.PanelLeftWidth > d.Left) c.Left = RoundToInt(static_cast<double>(f.PanelLeftWidth - d.Left) * W / dw);
    if (f.ControlWidth - f.PanelRightWidth < d.Right)
        c.Right = RoundToInt(static_cast<double>(f.ControlWidth - f.PanelRightWidth - d.Left) * W / dw);
    if (f.PanelTopHeight > d.Top) c.Top = RoundToInt(static_cast<double>(f.PanelTopHeight - d.Top) * H / dh);
    if (f.PanelBottomTop < d.Bottom) c.Bottom = RoundToInt(static_cast<double>(f.PanelBottomTop - d.Top) * H / dh);
    // A frame dragged past the picture must still give a rectangle inside the output.
    c.Left = std::clamp(c.Left, 0, W);
    c.Right = std::clamp(c.Right, c.Left, W);
    c.Top = std::clamp(c.Top, 0, H);
    c.Bottom = std::clamp(c.Bottom, c.Top, H);
    return c;
}

RenderResult Render(LensModel& lens, RenderHost& host, const RenderRequest& request) {
    RenderResult result;
    const RenderMode mode = request.Mode;
    const Corrections values = host.CurrentCorrections();
    if (mode == RenderMode::FullSize) host.ProcessPendingMessages();

    RenderSize size;
    size.W = request.Target.Width;
    size.H = request.Target.Height;
    size.srcW = request.Source.Width;
    size.srcH = request.Source.Height;
    if (mode == RenderMode::FullSize) size.R0 = static_cast<float>(std::max(size.W, size.H)) / 2.0f;
    else if (mode == RenderMode::QuickPass) size.R0 = 150.0f;
    else size.R0 = static_cast<float>(request.PreviewSize / 2);

    std::vector<float> fitTable;
    const MappingSetup setup = BuildMapping(lens, values, size, mode == RenderMode::QuickPass, fitTable);
    if (mode == RenderMode::FullSize) host.SetProgress(0);

    PassGeometry g;
    g.srcW = size.srcW;
    g.srcH = size.srcH;
    g.halfSrcW = static_cast<float>(size.srcW) / 2.0f;
    g.halfSrcH = static_cast<float>(size.srcH) / 2.0f;

    SeparableMapping separable;
    const bool useSeparable = SeparableMapping::Applies(setup);
    if (useSeparable) separable.Build(setup);
    const PixelMapper map{setup, useSeparable ? &separable : nullptr};

    if (mode == RenderMode::FullSize) {
        result.Completed = FullSizePass(host, request, map, g);
        return result;
    }

    const std::string signature = ParameterSignature(values);
    const bool nearest = mode == RenderMode::QuickPass || values.NearestPreview;
    std::vector<SourceOffset> column(static_cast<size_t>(size.H));
    CoveredArea area{0.0f, 0.0f, static_cast<float>(size.W - 1), static_cast<float>(size.H - 1)};
    for (int x = 0; x < size.W; ++x) {
        if (mode == RenderMode::Preview) {
            host.ProcessPendingMessages();
            if (ParameterSignature(host.CurrentCorrections()) != signature) return result;
        }
        PreviewColumn(request.Source, map, g, request.Target, nearest, x, column, area);
    }

    const float sourceAspect = static_cast<float>(size.srcW) / static_cast<float>(size.srcH);
    result.Covered = FinishCoveredArea(area, size.W, size.H, values.AutoCrop && values.KeepProportions, sourceAspect);
    result.FrameFollowsCover = values.AutoCrop;
    result.Completed = true;
    return result;
}

}  // namespace kelvaro
