// The wide kernels against the one-pixel code they stand for, compiled for
// x86-64-v3 as the Avx2 kernel level is (the rest of the tests are built for the
// baseline, where this code would compile away). Run only on CPUs with AVX2.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/CubicWeightTable.h"
#include "engine/FullSizeBands.h"
#include "engine/MappingSetup.h"
#include "engine/TableSampler.h"
#include "engine/WideCurveMapping.h"
#include "support/EngineFixture.h"
#include "support/PixelComparison.h"

#if !defined(__AVX2__)
#error "built with -march=x86-64-v3 only"
#endif

namespace kelvaro {
namespace {

using testing::EngineFixture;
using testing::TestImage;
using testing::TexturedPhoto;

struct QuickPass : EngineFixture {};

// Eight pixels at a time map exactly as one at a time, past the curve table and
// at the photo's edges included.
TEST_F(QuickPass, EightPixelMappingMatchesOnePixelMapping) {
    constexpr int W = 600, H = 400;
    for (ProjectionKind p : {ProjectionKind::Rectilinear, ProjectionKind::CylindricalV, ProjectionKind::CylindricalH}) {
        values = Corrections{};
        values.Projection = p;
        RenderSize size;
        size.W = size.SourceWidth = W;
        size.H = size.SourceHeight = H;
        size.R0 = W / 2.0f;
        std::vector<float> fitTable;
        const PreparedLens lens(LensKeyFor(values, size.SourceWidth, size.SourceHeight));
        const MappingSetup setup = BuildMapping(lens, values, size, false, fitTable);
        SeparableMapping separable;
        ASSERT_TRUE(SeparableMapping::Applies(setup));
        separable.Build(setup);
        const PixelMapper map{setup, &separable};
        ASSERT_TRUE(WideCurveMappingApplies(map));
        PassGeometry g;
        g.SourceWidth = W;
        g.SourceHeight = H;
        g.HalfSourceWidth = W / 2.0f;
        g.HalfSourceHeight = H / 2.0f;
        // A table that covers only the middle, so that the corners go past it.
        for (float reach : {LargestSquaredRadius(map, CropRect{0, 0, W, H}), 0.2f * W * W}) {
            RadialCurveTable curve;
            curve.Build(setup, reach);
            for (int y = 0; y < H; y += 7)
                for (int x = 0; x + 8 <= W; x += 8) {
                    SourceOffset eight[8];
                    MapEightWithCurveTable(map, curve, g, x, y, eight);
                    for (int k = 0; k < 8; ++k) {
                        const SourceOffset one = MapWithCurveTable(map, curve, g, x + k, y);
                        ASSERT_EQ(0, std::memcmp(&one, &eight[k], sizeof one)) << x + k << "," << y;
                    }
                }
        }
    }
}

TEST(TableSampler, PairsComeOutAsSinglePixelsAndLeaveTheEdgesAlone) {
    TestImage photo = TexturedPhoto(40, 30, 3);
    const CubicWeights* table = CatmullRomWeights().data();
    std::srand(7);
    auto position = [](int extent) { return static_cast<float>(std::rand() % (extent * 100)) / 100.0f; };
    int paired = 0;
    for (int i = 0; i < 2000; ++i) {
        const float x0 = position(40), y0 = position(30), x1 = position(40), y1 = position(30);
        std::uint8_t pair[6] = {}, single[6] = {};
        SampleTable8(photo.buffer, table, x0, y0, single);
        SampleTable8(photo.buffer, table, x1, y1, single + 3);
        if (!SampleTable8Pair(photo.buffer, table, x0, y0, x1, y1, pair, pair + 3)) {
            EXPECT_EQ(pair[0] | pair[1] | pair[2] | pair[3] | pair[4] | pair[5], 0) << "nothing written";
            continue;
        }
        ++paired;
        EXPECT_EQ(0, std::memcmp(pair, single, 6)) << x0 << "," << y0 << " " << x1 << "," << y1;
    }
    EXPECT_GT(paired, 1000);  // most positions lie inside; the rest went to the single-pixel path
}

}  // namespace
}  // namespace kelvaro
