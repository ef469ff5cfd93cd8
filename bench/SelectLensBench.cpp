// SelectLens runs whenever a render needs a lens prepared afresh (a new lens, camera,
// focal length, warp, centre/edges value or photo size): the fits always, and for a
// point-based curve the 160000-entry lookup fill.
#include <benchmark/benchmark.h>

#include "engine/EngineSetup.h"
#include "engine/LensPreparation.h"

namespace {

void BM_SelectLens(benchmark::State& state) {
    kelvaro::LensModel lens;
    kelvaro::Corrections values;
    kelvaro::StartEngine(lens, values);
    const int number = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kelvaro::SelectLens(lens, number, values);
        benchmark::DoNotOptimize(lens.CurveLookup.data());
    }
    state.SetLabel(lens.CurveKind == 3 ? "arctangent (kind 3)" : "polynomial (kind 1)");
}

}  // namespace

BENCHMARK(BM_SelectLens)->Arg(1)->Arg(3)->Arg(22)->Unit(benchmark::kMicrosecond);
