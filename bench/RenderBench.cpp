// Render speed on a 6000 x 4000 photo: the full-size pass per projection, depth
// and thread count, and the 1024-pixel preview with each sampler. Figures are
// nanoseconds per output pixel; "per core" multiplies the wall time by the threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/PreparedLens.h"
#include "engine/Render.h"

namespace {

using namespace kelvaro;

// The source photo and the full-size target share this size, 6000 x 4000 = 24,000,000 pixels, the
// count the full-size per-pixel figures divide by.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Rows have no padding, so the pitch is width times bytes per pixel: 18,000 bytes a row at 8 bits,
// 36,000 at 16. Each byte is bits 24 to 31 of its index times a constant, which gives varied
// content rather than a flat fill.
struct Photo {
    std::vector<std::uint8_t> bytes;
    ImageBuffer buffer;
    Photo(int bytesPerPixel) {
        const int pitch = kWidth * bytesPerPixel;
        bytes.resize(static_cast<size_t>(pitch) * kHeight);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
        buffer = {bytes.data(), kWidth, kHeight, bytesPerPixel, pitch};
    }
};

// Both statics are built on the first call, since control passes both declarations, and are then
// shared by every run, so the fill is never timed. Any value other than 6 returns the 8-bit photo.
const Photo& SharedPhoto(int bytesPerPixel) {
    static const Photo photo8(3);
    static const Photo photo16(6);
    return bytesPerPixel == 6 ? photo16 : photo8;
}

// Used only for labels; a value outside the four cases gives an empty name.
const char* ProjectionName(ProjectionKind p) {
    switch (p) {
    case ProjectionKind::NoChange: return "no-change";
    case ProjectionKind::Rectilinear: return "rectilinear";
    case ProjectionKind::CylindricalV: return "cylindrical-v";
    case ProjectionKind::CylindricalH: return "cylindrical-h";
    }
    return "";
}

// Args: projection, source bytes per pixel, threads, exact pass (1) or the quick one (0).
void BM_FullSize(benchmark::State& state) {
    // The integer is cast straight to the enum, so the values FullSizeArgs passes must match
    // ProjectionKind's underlying values.
    const auto projection = static_cast<ProjectionKind>(state.range(0));
    const int sourceBytes = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    const bool exact = state.range(3) != 0;
    Corrections values;
    values.Projection = projection;
    const Photo& photo = SharedPhoto(sourceBytes);
    // The lens is prepared once, outside the timed loop, so each iteration times only Render.
    const PreparedLens lens(LensKeyFor(values, kWidth, kHeight));
    // The target has the source's size and bytes per pixel.
    std::vector<std::uint8_t> out(static_cast<size_t>(kWidth) * kHeight * sourceBytes);
    RenderRequest request;
    request.Mode = RenderMode::FullSize;
    request.Source = photo.buffer;
    request.Target = {out.data(), kWidth, kHeight, sourceBytes, kWidth * sourceBytes};
    request.Threads = threads;
    request.Exact = exact;
    for (auto _ : state) benchmark::DoNotOptimize(Render(lens, values, request));
    const double pixels = static_cast<double>(kWidth) * kHeight;
    // The value is multiplied by the iterations and divided by the seconds, then inverted, which
    // yields nanoseconds per pixel. For example, 120 ms an iteration gives 0.12 / (24e6 * 1e-9) =
    // 5 ns/px.
    state.counters["ns_per_px"] =
        benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The pixel count is divided by the threads, so 2 threads at 120 ms give 10 ns/px per core.
    state.counters["ns_per_px_per_core"] = benchmark::Counter(
        pixels * 1e-9 / threads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(ProjectionName(projection)) + (sourceBytes == 6 ? " 16-bit" : " 8-bit") +
                   (exact ? " exact" : " quick"));
}

// Args: projection, nearest (1) or bicubic (0), source bytes per pixel, preview side.
void BM_Preview(benchmark::State& state) {
    const auto projection = static_cast<ProjectionKind>(state.range(0));
    const bool nearest = state.range(1) != 0;
    const int sourceBytes = static_cast<int>(state.range(2));
    const int side = static_cast<int>(state.range(3));
    Corrections values;
    values.Projection = projection;
    values.NearestPreview = nearest;
    const Photo& photo = SharedPhoto(sourceBytes);
    const PreparedLens lens(LensKeyFor(values, kWidth, kHeight));
    int width = 0, height = 0;
    // PreviewDimensions writes the preview size into width and height. The target is always 4
    // bytes per pixel, whatever the source depth.
    PreviewDimensions(kWidth, kHeight, side, width, height);
    std::vector<std::uint8_t> preview(static_cast<size_t>(width) * height * 4);
    RenderRequest request;
    request.Mode = RenderMode::Preview;
    request.Source = photo.buffer;
    request.Target = {preview.data(), width, height, 4, width * 4};
    request.PreviewSize = side;
    for (auto _ : state) benchmark::DoNotOptimize(Render(lens, values, request));
    // The count here is the preview's pixels, not the photo's.
    const double pixels = static_cast<double>(width) * height;
    state.counters["ns_per_px"] =
        benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(ProjectionName(projection)) + (nearest ? " nearest" : " bicubic") +
                   (sourceBytes == 6 ? " 16-bit" : " 8-bit") + " " + std::to_string(side) + " px");
}

// 4 projections x 2 depths x 2 thread counts x 2 passes gives 32 runs.
void FullSizeArgs(benchmark::internal::Benchmark* b) {
    for (int p = 0; p < 4; ++p)
        for (int bytes : {3, 6})
            for (int threads : {1, 2})
                for (int exact : {0, 1}) b->Args({p, bytes, threads, exact});
}

// 4 projections x 2 samplers x 2 depths at 1024 pixels gives 16 runs, and the 1500-pixel lines
// below add 2 more.
void PreviewArgs(benchmark::internal::Benchmark* b) {
    for (int p = 0; p < 4; ++p)
        for (int nearest : {1, 0})
            for (int bytes : {3, 6}) b->Args({p, nearest, bytes, 1024});
    // A window maximised on 1920 x 1080 shows a 3:2 photo about 1500 pixels wide.
    for (int nearest : {1, 0}) b->Args({static_cast<int>(ProjectionKind::CylindricalV), nearest, 3, 1500});
}

}  // namespace

// Each full-size run is fixed at two iterations. Real time is used so the counters reflect wall
// time when several threads work.
BENCHMARK(BM_FullSize)->Apply(FullSizeArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Preview)->Apply(PreviewArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
