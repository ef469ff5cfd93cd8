// The curve table answers only inside its range; everything else, a NaN that
// extreme corrections make of a point included, goes to the exact curve.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/CurveTable.h"
#include "engine/MappingSetup.h"
#include "support/EngineFixture.h"

namespace kelvaro {
namespace {

using testing::EngineFixture;
using testing::TestImage;

// The tests below read and change the fixture's `values` corrections, which start at their
// defaults for each test.
struct CurveTable : EngineFixture {};

TEST_F(CurveTable, PointsOutsideItsRangeTakeTheExactCurve) {
    RenderSize size;
    // Output and source share one 300 x 200 size, and R0 is half the width.
    size.W = size.SourceWidth = 300;
    size.H = size.SourceHeight = 200;
    size.R0 = 150.0f;
    std::vector<float> fitTable;
    const PreparedLens lens(LensKeyFor(values, size.SourceWidth, size.SourceHeight));
    const MappingSetup setup = BuildMapping(lens, values, size, false, fitTable);
    RadialCurveTable table;
    // Only the squared radii 0 to 1000 count as inside this table's range: 1001 and negatives
    // below are outside it.
    table.Build(setup, 1000.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN of both signs, negatives, values past 1000 and infinity must each give exactly the exact
    // curve's factor; two NaNs never compare equal, so a NaN pair is checked with isnan instead.
    for (float squaredRadius : {nan, -nan, -1.0f, -1e30f, 1001.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
        const float tabled = table.Factor(setup, squaredRadius), exact = RadialCurveTable::ExactFactor(setup, squaredRadius);
        EXPECT_TRUE(tabled == exact || (std::isnan(tabled) && std::isnan(exact))) << squaredRadius;
    }
    // Inside the range the table interpolates, so it only comes within 1e-4 of the exact factor.
    EXPECT_NEAR(table.Factor(setup, 500.0f), RadialCurveTable::ExactFactor(setup, 500.0f), 1e-4f);
}

// These values once sent a NaN into the table's index, and kelvaro-cli crashed.
TEST_F(CurveTable, ExtremeCorrectionsRenderQuickAsExact) {
    // Every control at its negative end at once, the mix that drives points to NaN.
    values.Projection = ProjectionKind::Rectilinear;
    values.PerspectiveV = values.PerspectiveH = -10;
    values.CenterEdgesH = values.CenterEdgesV = -15;
    values.SlimFat = -10;
    values.RotationFinal = -45;
    values.Distortion = -15;
    values.HV = -50;
    values.Scale = -80;
    values.Warp = -240;
    const TestImage photo = testing::PatternPhoto(97, 67, 3);
    // Both the quick path, which uses the table, and the exact path must finish.
    for (bool exact : {false, true}) {
        TestImage out(97, 67, 3);
        RenderRequest r;
        r.Mode = RenderMode::FullSize;
        r.Source = photo.buffer;
        r.Target = out.buffer;
        r.Exact = exact;
        EXPECT_TRUE(testing::RenderWith(values, r).Completed) << exact;
    }
    EXPECT_TRUE(Preview(photo.buffer, 120).Result.Completed);
}

}  // namespace
}  // namespace kelvaro
