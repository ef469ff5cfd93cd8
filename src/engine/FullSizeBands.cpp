/*
 * Renders the full-size output in bands of rows across threads and hands them to a BandSink
 * strictly in band order. A band uses sink slot band % slots, and at most `slots` bands are
 * rendered ahead of the last one written, so a slot is reused only after its earlier band is
 * written. One mutex guards the schedule. Each thread writes the next band if it is ready, or else
 * takes the next band to render, and drops the lock during the work. LargestSquaredRadius samples
 * a grid of pixels to size the curve table.
 */
#include "engine/FullSizeBands.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/FullSizeRows.h"

namespace kelvaro {
namespace {

// Who renders and who writes: a band may be rendered once its slot is free,
// and the next band in order is written by whichever thread is free first.
struct BandSchedule {
    std::mutex Lock;
    std::condition_variable Changed;
    // One flag per band, set after its rows are done; Written is both the count of bands handed to
    // the sink and the next band to write.
    std::vector<char> Rendered;
    int NextToRender = 0;
    int Written = 0;
    // Keeps a second thread from starting a write while the lock is dropped, which would break the
    // band order.
    bool Writing = false;
    bool Failed = false;
};

}  // namespace

float LargestSquaredRadius(const PixelMapper& map, const CropRect& area) {
    const MappingSetup& s = map.Setup;
    constexpr int kGrid = 16;
    float largest = 0.0f;
    // An empty rectangle gives 0.
    if (area.Right <= area.Left || area.Bottom <= area.Top) return largest;
    auto visit = [&](int x, int y) {
        float X, Y;
        map.Projected(x, y, X, Y);
        // The perspective steps run before q is taken, so the radius includes their shift.
        if (s.PerspectiveV.Active) PerspectiveV(s, X, Y);
        if (s.PerspectiveH.Active) PerspectiveH(s, X, Y);
        const float q = X * X + Y * Y;
        if (q > largest && std::isfinite(q)) largest = q;  // NaN and infinity are left to the exact curve
    };
    for (int y = area.Top; y < area.Bottom; y += kGrid) {
        for (int x = area.Left; x < area.Right; x += kGrid) visit(x, y);
        // The 16-pixel step can skip the last column and row, so the right and bottom edges are
        // visited separately.
        visit(area.Right - 1, y);
    }
    for (int x = area.Left; x < area.Right; x += kGrid) visit(x, area.Bottom - 1);
    visit(area.Right - 1, area.Bottom - 1);
    // Between the grid's points the radius may grow a little; past the table the exact curve answers.
    return largest * 1.05f;
}

bool RenderBands(const RenderControl& control, bool showProgress, const FullSizePixels& pixels, const CropRect& area, int threads,
                 BandSink& sink) {
    const int width = area.Right - area.Left;
    const int height = area.Bottom - area.Top;
    const int bandRows = kFullSizeBandRows;
    const int bands = (height + bandRows - 1) / bandRows;
    threads = std::max(1, threads);
    // Two slots per thread plus two, capped at the band count: 4 threads over 100 bands give 10
    // slots, and over 3 bands give 3.
    const int slots = std::max(1, std::min(bands, 2 * threads + 2));
    if (!sink.Begin(width, height, bandRows, slots)) return false;
    // The last band may be short: height 70 gives 3 bands, the last with 6 rows.
    auto rowsOf = [&](int band) { return std::min(bandRows, height - band * bandRows); };

    BandSchedule schedule;
    schedule.Rendered.assign(static_cast<std::size_t>(bands), 0);

    const bool reports = showProgress && control.Progress;
    auto work = [&](bool reportsProgress) {
        std::unique_lock<std::mutex> held(schedule.Lock);
        for (;;) {
            if (schedule.Failed || schedule.Written == bands) break;
            bool worked = false;
            // Writing the next band in order comes before rendering another, which frees slots
            // sooner.
            if (!schedule.Writing && schedule.Rendered[static_cast<std::size_t>(schedule.Written)]) {
                const int band = schedule.Written;
                schedule.Writing = true;
                held.unlock();
                const bool ok = sink.WriteBand(band, band % slots, rowsOf(band));
                held.lock();
                schedule.Writing = false;
                ++schedule.Written;
                schedule.Failed = schedule.Failed || !ok;
                worked = true;
            } else if (schedule.NextToRender < bands && schedule.NextToRender < schedule.Written + slots) {
                const int band = schedule.NextToRender++;
                held.unlock();
                const int rows = rowsOf(band);
                const ImageBuffer target = sink.BandTarget(band, band % slots, rows);
                const FullSizeRowRenderer render = ChooseFullSizeRowRenderer(pixels, target.BytesPerPixel);
                bool arrived = true;
                for (int r = 0; r < rows && arrived; ++r)
                    arrived = render(pixels, area.Left, area.Right, area.Top + band * bandRows + r, target.Pixel(0, r),
                                     target.BytesPerPixel);
                // FinishBand is skipped when rows never arrived.
                const bool ok = arrived && sink.FinishBand(band, band % slots, rows);
                held.lock();
                schedule.Rendered[static_cast<std::size_t>(band)] = 1;
                schedule.Failed = schedule.Failed || !ok;
                worked = true;
            }
            if (worked) {
                // A stop leaves the bands after those in hand unrendered.
                schedule.Failed = schedule.Failed || control.StopRequested();
                schedule.Changed.notify_all();
                if (reportsProgress && !schedule.Failed) {
                    const int percent = schedule.Written * 100 / std::max(bands, 1);
                    held.unlock();
                    control.Progress(percent);
                    held.lock();
                }
                continue;
            }
            // Nothing to do until another thread finishes a band and notifies.
            schedule.Changed.wait(held);
        }
        // Wakes the waiting threads so they see Failed or the last write and leave.
        schedule.Changed.notify_all();
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        // The jthreads join at the end of this block, before schedule is read below.
        for (int t = 1; t < threads; ++t) helpers.emplace_back(work, false);
        work(reports);
    }
    if (reports && !schedule.Failed) control.Progress(100);
    return !schedule.Failed;
}

}  // namespace kelvaro
