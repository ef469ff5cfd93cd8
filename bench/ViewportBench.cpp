// The 1:1 view: a 1600 x 1000 part of the result of a 6000 x 4000 photo,
// rendered by the full-size pass on every core, as the zoomed preview does it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/PreparedLens.h"
#include "engine/RegionRender.h"

namespace {

using namespace kelvaro;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;

// Args: projection; the view's left edge (its centre, then a corner of the photo).
void BM_Viewport(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(static_cast<size_t>(kWidth) * kHeight * 3);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    const ImageBuffer photo{bytes.data(), kWidth, kHeight, 3, kWidth * 3};
    std::vector<std::uint8_t> view(static_cast<size_t>(kViewWidth) * kViewHeight * 3);
    const ImageBuffer target{view.data(), kViewWidth, kViewHeight, 3, kViewWidth * 3};
    Corrections values;
    values.Projection = static_cast<ProjectionKind>(state.range(0));
    const PreparedLens lens(LensKeyFor(values, kWidth, kHeight));
    const int left = static_cast<int>(state.range(1));
    const int top = left == 0 ? 0 : (kHeight - kViewHeight) / 2;
    const CropRect region{left, top, left + kViewWidth, top + kViewHeight};
    for (auto _ : state) benchmark::DoNotOptimize(RenderRegion(lens, values, photo, region, target));
    state.SetLabel(left == 0 ? "corner" : "centre");
}

BENCHMARK(BM_Viewport)
    ->Args({static_cast<int>(ProjectionKind::CylindricalV), (kWidth - kViewWidth) / 2})
    ->Args({static_cast<int>(ProjectionKind::Rectilinear), (kWidth - kViewWidth) / 2})
    ->Args({static_cast<int>(ProjectionKind::Rectilinear), 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
