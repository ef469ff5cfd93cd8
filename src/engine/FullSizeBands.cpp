#include "engine/FullSizeBands.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Samplers.h"
#include "engine/TableSampler.h"
#include "engine/WideCurveMapping.h"

namespace kelvaro {
namespace {

// Pixels mapped before any is sampled: the mapping's long chains of square
// roots, divisions and arctangents then overlap from pixel to pixel instead of
// waiting on each other through the sampler.
constexpr int kMappingBatch = 64;

enum class Sampler { Table8, Exact8, Exact16 };

// The rows of the source a batch of mapped pixels reads (the bicubic neighbours of
// the lowest one, and one more), waited for when they have not all arrived yet.
// False when they never will.
[[gnu::noinline]] bool WaitForBatchRows(const FullSizePixels& p, const SourceOffset* batch, int count,
                                        std::uint32_t& ready) {
    const PassGeometry& g = p.Geometry;
    // A pixel past the top or bottom edge reads nothing; one past the sides only
    // asks for rows that are there anyway. Whole numbers, so that the loop runs in
    // the wide registers.
    int lowest = 0;
    for (int k = 0; k < count; ++k) {
        const SourceOffset& s = batch[k];
        const int row = std::fabs(s.Ys) <= g.halfSrcH ? static_cast<int>(g.Row(s)) + 4 : 0;
        lowest = std::max(lowest, row);
    }
    const auto needed = static_cast<std::uint32_t>(std::min(lowest, g.srcH));
    if (needed <= ready) return true;
    ready = p.Arriving->Ready();
    if (needed <= ready) return true;
    if (!p.Arriving->WaitFor(needed)) return false;
    ready = p.Arriving->Ready();
    return true;
}

// Row y of the output, columns [x0, x1), into dest. False when the source rows it
// needs never arrived; the row is then unfinished.
template <bool TabledCurve, Sampler Kind, bool Arriving>
bool RenderRow(const FullSizePixels& p, int x0, int x1, int y, std::uint8_t* dest, int destBytes) {
    const PassGeometry& g = p.Geometry;
    SourceOffset batch[kMappingBatch];
    std::uint32_t ready = 0;
    if constexpr (Arriving) ready = p.Arriving->Ready();
    const bool wide = TabledCurve && WideCurveMappingApplies(*p.Map);
    for (int xs = x0; xs < x1; xs += kMappingBatch) {
        const int count = std::min(kMappingBatch, x1 - xs);
        if constexpr (TabledCurve)
            MapRunWithCurveTable(*p.Map, *p.Curve, g, xs, y, count, wide, batch);
        else
            for (int k = 0; k < count; ++k) batch[k] = (*p.Map)(xs + k, y);
        if constexpr (Arriving) {
            if (ready < static_cast<std::uint32_t>(g.srcH) && !WaitForBatchRows(p, batch, count, ready)) return false;
        }
        for (int k = 0; k < count; ++k, dest += destBytes) {
            const SourceOffset& s = batch[k];
#if defined(__AVX2__)
            if constexpr (Kind == Sampler::Table8) {
                if (k + 1 < count && g.Covered(s) && g.Covered(batch[k + 1]) &&
                    SampleTable8Pair(p.Source, p.Weights, g.Column(s), g.Row(s), g.Column(batch[k + 1]),
                                     g.Row(batch[k + 1]), dest, dest + destBytes)) {
                    ++k;
                    dest += destBytes;
                    continue;
                }
            }
#endif
            if (g.Covered(s)) {
                if constexpr (Kind == Sampler::Table8)
                    SampleTable8(p.Source, p.Weights, g.Column(s), g.Row(s), dest);
                else if constexpr (Kind == Sampler::Exact16)
                    SampleBicubic16(p.Source, g.Column(s), g.Row(s), dest, destBytes);
                else
                    SampleBicubic8(p.Source, g.Column(s), g.Row(s), dest, destBytes);
            } else if (destBytes == kBytesPerPixel16) {
                std::fill(dest, dest + kBytesPerPixel16, std::uint8_t{0});
            } else {
                dest[0] = dest[1] = dest[2] = 0;
            }
        }
    }
    return true;
}

using RowRenderer = bool (*)(const FullSizePixels&, int, int, int, std::uint8_t*, int);

template <bool Arriving>
RowRenderer ChooseRendererFor(const FullSizePixels& p, int destBytes) {
    const bool source16 = p.Source.BytesPerPixel == kBytesPerPixel16;
    const bool quick = p.Quick && destBytes != kBytesPerPixel16;
    if (!quick)
        return source16 ? RenderRow<false, Sampler::Exact16, Arriving> : RenderRow<false, Sampler::Exact8, Arriving>;
    if (source16) return RenderRow<true, Sampler::Exact16, Arriving>;
    return p.Source.BytesPerPixel == 3 ? RenderRow<true, Sampler::Table8, Arriving>
                                       : RenderRow<true, Sampler::Exact8, Arriving>;
}

RowRenderer ChooseRenderer(const FullSizePixels& p, int destBytes) {
    return p.Arriving ? ChooseRendererFor<true>(p, destBytes) : ChooseRendererFor<false>(p, destBytes);
}

// Who renders and who writes: a band may be rendered once its slot is free,
// and the next band in order is written by whichever thread is free first.
struct BandSchedule {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<char> rendered;
    int nextToRender = 0;
    int written = 0;
    bool writing = false;
    bool failed = false;
};

}  // namespace

float LargestSquaredRadius(const PixelMapper& map, const CropRect& area) {
    const MappingSetup& s = map.setup;
    constexpr int kGrid = 16;
    float largest = 0.0f;
    auto visit = [&](int x, int y) {
        float X, Y;
        map.Projected(x, y, X, Y);
        if (s.perspectiveV.active) PerspectiveV(s, X, Y);
        if (s.perspectiveH.active) PerspectiveH(s, X, Y);
        const float q = X * X + Y * Y;
        if (q > largest && std::isfinite(q)) largest = q;  // NaN and infinity are left to the exact curve
    };
    for (int y = area.Top; y < area.Bottom; y += kGrid) {
        for (int x = area.Left; x < area.Right; x += kGrid) visit(x, y);
        visit(area.Right - 1, y);
    }
    for (int x = area.Left; x < area.Right; x += kGrid) visit(x, area.Bottom - 1);
    visit(area.Right - 1, area.Bottom - 1);
    // Between the grid's points the radius may grow a little; past the table the exact curve answers.
    return largest * 1.05f;
}

bool RenderBands(RenderHost& host, bool showProgress, const FullSizePixels& pixels, const CropRect& area, int threads,
                 BandSink& sink) {
    const int width = area.Right - area.Left;
    const int height = area.Bottom - area.Top;
    const int bandRows = kFullSizeBandRows;
    const int bands = (height + bandRows - 1) / bandRows;
    threads = std::max(1, threads);
    const int slots = std::max(1, std::min(bands, 2 * threads + 2));
    if (!sink.Begin(width, height, bandRows, slots)) return false;
    auto rowsOf = [&](int band) { return std::min(bandRows, height - band * bandRows); };

    BandSchedule schedule;
    schedule.rendered.assign(static_cast<std::size_t>(bands), 0);

    auto work = [&](bool talksToHost) {
        std::unique_lock<std::mutex> held(schedule.lock);
        for (;;) {
            if (schedule.failed || schedule.written == bands) break;
            bool worked = false;
            if (!schedule.writing && schedule.rendered[static_cast<std::size_t>(schedule.written)]) {
                const int band = schedule.written;
                schedule.writing = true;
                held.unlock();
                const bool ok = sink.WriteBand(band, band % slots, rowsOf(band));
                held.lock();
                schedule.writing = false;
                ++schedule.written;
                schedule.failed = schedule.failed || !ok;
                worked = true;
            } else if (schedule.nextToRender < bands && schedule.nextToRender < schedule.written + slots) {
                const int band = schedule.nextToRender++;
                held.unlock();
                const int rows = rowsOf(band);
                const ImageBuffer target = sink.BandTarget(band, band % slots, rows);
                const RowRenderer render = ChooseRenderer(pixels, target.BytesPerPixel);
                bool arrived = true;
                for (int r = 0; r < rows && arrived; ++r)
                    arrived = render(pixels, area.Left, area.Right, area.Top + band * bandRows + r, target.Pixel(0, r),
                                     target.BytesPerPixel);
                const bool ok = arrived && sink.FinishBand(band, band % slots, rows);
                held.lock();
                schedule.rendered[static_cast<std::size_t>(band)] = 1;
                schedule.failed = schedule.failed || !ok;
                worked = true;
            }
            if (worked) {
                schedule.changed.notify_all();
                if (talksToHost) {
                    const int percent = schedule.written * 100 / std::max(bands, 1);
                    held.unlock();
                    host.ProcessPendingMessages();
                    const bool stop = host.StopRequested();
                    if (showProgress && !stop) host.SetProgress(percent);
                    held.lock();
                    // A stop leaves the bands after those in hand unrendered.
                    schedule.failed = schedule.failed || stop;
                }
                continue;
            }
            schedule.changed.wait(held);
        }
        schedule.changed.notify_all();
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        for (int t = 1; t < threads; ++t) helpers.emplace_back(work, false);
        work(true);
    }
    if (showProgress && !schedule.failed) host.SetProgress(100);
    return !schedule.failed;
}

}  // namespace kelvaro
