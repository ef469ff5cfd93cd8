/*
 * Tests the mapping from output pixels to source positions. The fixture builds a MappingSetup from
 * its correction values and a PreparedLens made for them, and MapPixel then returns a source
 * offset from the centre, which each test checks against worked numbers. Other tests call the
 * rotation, Panini, edge-centring and tangent helpers directly, check ChooseAspectPresets against
 * a table of cases, and read the fitTable that BuildMapping fills. Each Setup call reads values as
 * they are at that moment, so tests change values before calling it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/AspectPresets.h"
#include "engine/EngineSetup.h"
#include "engine/MapPixel.h"
#include "engine/MappingSetup.h"
#include "engine/LensPreparation.h"

namespace kelvaro {
namespace {

// Starts every test from the NoChange projection, so only the fields a test sets act on the
// mapping.
struct Mapping : ::testing::Test {
    Corrections values;
    std::vector<float> fitTable;
    std::unique_ptr<PreparedLens> lens;  // read by the setups made last
    void SetUp() override { values.Projection = ProjectionKind::NoChange; }
    MappingSetup Setup(int W, int H, int srcW, int srcH, bool quick = false) {
        // The lens is rebuilt on each call from the current values and the source size.
        lens = std::make_unique<PreparedLens>(LensKeyFor(values, srcW, srcH));
        // BuildMapping receives fitTable by name, and the fit tests read what it leaves there.
        return BuildMapping(*lens, values, {W, H, srcW, srcH, std::max(W, H) / 2.0f}, quick, fitTable);
    }
};

TEST_F(Mapping, NoChangeIsTheIdentityShiftedByHalfAPixel) {
    for (int warp : {0, 120}) {  // S differs from 1 with warp but cancels out
        values.Warp = warp;
        // A 40 by 30 output has its centre at (19.5, 14.5), so pixel (0, 0) maps to (-19.5, -14.5)
        // and pixel (39, 29) to (19.5, 14.5).
        const MappingSetup s = Setup(40, 30, 40, 30);
        for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {17, 5}}) {
            const SourceOffset p = MapPixel(s, x, y);
            EXPECT_NEAR(p.Xs, x - 19.5f, 1e-4) << warp;
            EXPECT_NEAR(p.Ys, y - 14.5f, 1e-4) << warp;
        }
    }
}

TEST_F(Mapping, NoChangeScalesSourcePixelsToTheOutput) {
    const MappingSetup s = Setup(40, 30, 400, 300);
    const SourceOffset p = MapPixel(s, 39, 29);
    // The source is ten times the output in each direction, so the corner offset 19.5 becomes 195.
    EXPECT_NEAR(p.Xs, 19.5f * 10, 1e-3);
    EXPECT_NEAR(p.Ys, 14.5f * 10, 1e-3);
}

TEST(RotatePoint, PointsNearAnAxisMoveToItsPositiveSide) {
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    float x1 = -0.005f, y1 = 5.0f, x2 = 0.01f, y2 = 5.0f;
    RotatePoint(x1, y1, c, s);
    RotatePoint(x2, y2, c, s);
    // The two points lie on either side of x = 0 but give identical results, so both are treated
    // as being on the positive side.
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // A quarter turn clockwise in image coordinates (y down): (10, 0.01) goes to about (0, -10).
    float x = 10.0f, y = 0.0f;
    RotatePoint(x, y, 0.0f, 1.0f);
    // The input y of 0 comes back as 0.01, on the positive side of the axis.
    EXPECT_NEAR(x, 0.01f, 1e-6);
    EXPECT_NEAR(y, -10.0f, 1e-6);
}

TEST(AxisMappings, PaniniAgreesAtTheReferenceAndSaturates) {
    MappingSetup s;
    s.F = 1.25f;
    s.PaniniH = 0.0f;
    const float R = 500.0f, alpha = 1.0f;
    EXPECT_NEAR(PaniniAxisH(s, R / s.F, R, alpha), R / s.F, 1e-3);
    EXPECT_NEAR(PaniniAxisH(s, -R / s.F, R, alpha), -R / s.F, 1e-3);
    EXPECT_EQ(PaniniAxisH(s, 0.0f, R, alpha), 0.0f);
    // Every input beyond 1.56 times the reference gives this same value.
    const float atLimit = PaniniAxisH(s, 1.56f * R / s.F, R, alpha);
    EXPECT_EQ(PaniniAxisH(s, 3.0f * R / s.F, R, alpha), atLimit);
    // The vertical mapping never flips a coordinate across the centre.
    s.PaniniV = -0.4f;
    // With F = 1.25 and R = 500, c is 0.5 / 1.4 * 400, about 142.9.
    const float c = 0.5f / 1.4f * R / s.F;
    EXPECT_LT(PaniniAxis(c, R, s.F, 1.4f, s.PaniniV, PaniniProfile(s.PaniniV, 1.4f)), 0.0f);
    // The raw curve sends the positive c below zero, while PaniniAxisV returns c unchanged.
    EXPECT_EQ(PaniniAxisV(s, c, R, 1.4f), c);
}

TEST(AxisMappings, CenterEdges) {
    const float h = 100.0f;
    // At half the extent, a value of 15 pulls 50 in to about 39.3, and -15 pushes it out to about
    // 58.3.
    EXPECT_NEAR(CenterEdges(0.5f * h, h, 15), 0.3929f * h, 1e-2);
    EXPECT_NEAR(CenterEdges(0.5f * h, h, -15), 0.5833f * h, 1e-2);
    for (int v : {15, -15, 7}) {
        EXPECT_FLOAT_EQ(CenterEdges(h, h, v), h);
        EXPECT_FLOAT_EQ(CenterEdges(-h, h, v), -h);
    }
    EXPECT_EQ(CenterEdges(33.0f, h, 0), 33.0f);
}

TEST(AxisMappings, TangentRemapKeepsTheHalfExtent) {
    for (double v : {-15.0, -3.0, 4.5, 15.0}) {
        // For v from -15 to 15 the gain runs from 0.25 to 1.75, and the second field is tan(gain *
        // pi / 4).
        const double gain = 1.0 + v / 20.0;
        const TangentRemap remap{static_cast<float>(gain), static_cast<float>(std::tan(gain * 3.14159265358979 / 4))};
        EXPECT_NEAR(TangentFactor(750.0f, 750.0f, remap), 1.0f, 1e-5) << v;
        EXPECT_NE(TangentFactor(300.0f, 750.0f, remap), 1.0f) << v;
    }
}

TEST_F(Mapping, SlimFatChangesTheMiddleMostAndNotTheSides) {
    struct Case {
        int fat;
        float centreFactor;
    };
    for (const Case c : {Case{-10, 1.2f}, Case{10, 0.8f}}) {
        values.SlimFat = c.fat;
        const MappingSetup s = Setup(1500, 1000, 1500, 1000);
        // Column 750 lies half a pixel right of the centre line.
        EXPECT_NEAR(MapPixel(s, 750, 0).Ys, -499.5f * c.centreFactor, 0.01) << c.fat;
        // The last column stays within 0.6 of the unmoved edge value.
        EXPECT_NEAR(MapPixel(s, 1499, 0).Ys, -499.5f, 0.6) << c.fat;
    }
}

TEST_F(Mapping, MovesAndRatioAndScale) {
    values.HV = 0;
    values.ShiftX = 2;  // 2 steps of W / 80
    values.ShiftY = -1;
    MappingSetup s = Setup(800, 400, 800, 400);
    SourceOffset p = MapPixel(s, 400, 200);
    // Each step is 800 / 80 = 10 across and 400 / 80 = 5 down, and pixel (400, 200) sits half a
    // pixel past the centre.
    EXPECT_NEAR(p.Xs, 0.5f - 20.0f, 1e-3);
    EXPECT_NEAR(p.Ys, 0.5f + 5.0f, 1e-3);
    values.ShiftX = values.ShiftY = 0;
    values.HV = 50;
    values.Scale = 20;
    s = Setup(800, 400, 800, 400);
    p = MapPixel(s, 799, 399);
    EXPECT_NEAR(p.Xs, 399.5f * 0.8f, 1e-3);
    // With HV 50 and Scale 20 both axes are scaled by 0.8, and the vertical axis is halved once
    // more.
    EXPECT_NEAR(p.Ys, 199.5f * 0.8f * 0.5f, 1e-3);
}

TEST_F(Mapping, DistortionIsSkippedAtZero) {
    values.Distortion = 0.0;
    MappingSetup s = Setup(1001, 1001, 1001, 1001);
    // A 1001-pixel side puts the centre on pixel 500, so with no distortion column 900 maps to
    // exactly 400.
    EXPECT_NEAR(MapPixel(s, 900, 700).Xs, 400.0f, 1e-4);
    values.Distortion = 8.0;
    s = Setup(1001, 1001, 1001, 1001);
    EXPECT_GT(std::fabs(MapPixel(s, 800, 500).Xs - 300.0f), 1.0f);
}

TEST_F(Mapping, RectilinearFollowsTheLensCurve) {
    values.Projection = ProjectionKind::Rectilinear;
    const MappingSetup s = Setup(1001, 801, 1001, 801);
    const SourceOffset centre = MapPixel(s, 500, 400);
    EXPECT_NEAR(centre.Xs, 0.0f, 1e-6);
    // A point at normalised radius 0.5 lands where the curve says.
    const SourceOffset p = MapPixel(s, 500 + 250, 400);
    // The radius is normalised by half the 1001-pixel width: 250 / 500.5 is about 0.4995.
    EXPECT_NEAR(p.Xs, CurveForward(lens->Model(), 250 / 500.5) * 500.5, 0.01);
}

// One row of inputs for ChooseAspectPresets with the four values it is expected to return.
struct PresetCase {
    ProjectionKind projection;
    int W, H;
    bool fitCorners, linear;
    int lensType;
    AspectPresets expected;
};

TEST(AspectPresets, TableOfCases) {
    using P = ProjectionKind;
    const PresetCase cases[] = {
        {P::CylindricalV, 6000, 4000, true, true, 1, {0.025f, 0, 2, 0}},
        {P::CylindricalV, 6000, 4000, true, true, 5, {0.1f, 0, 2, 0}},
        {P::CylindricalV, 6000, 4500, true, true, 1, {0.04f, 0, 9, -9}},
        {P::CylindricalV, 6000, 4500, false, false, 1, {0.2f, 0, -12, 0}},
        {P::CylindricalV, 6000, 4000, false, false, 1, {0.2f, 0, -10, 0}},
        {P::CylindricalV, 1350, 1000, true, true, 1, {0, 0, 0, 0}},           // 1.35: neither band
        {P::CylindricalV, 1490, 1000, false, false, 1, {0, 0, 0, 0}},         // 1.49: neither band
        {P::CylindricalV, 1000, 1000, true, true, 1, {0.2f, 0.2f, -58, 37}},  // square counts as not wider
        {P::CylindricalV, 4000, 6000, false, false, 1, {0, 0.2f, -25, 20}},
        {P::CylindricalH, 6000, 4000, true, false, 1, {0.2f, 1.0f, 22, 0}},
        {P::CylindricalH, 1777, 1000, false, true, 1, {0.2f, 0, 27, 0}},
        {P::CylindricalH, 3000, 4000, true, true, 1, {0, 0.04f, -7, 7}},
        {P::CylindricalH, 4000, 6000, false, true, 1, {0, 0.2f, -2, 0}},
        {P::CylindricalH, 4000, 7000, false, true, 1, {0, 0, 0, 0}},
        {P::Rectilinear, 6000, 4000, true, true, 1, {0, 0, 0, 0}},
    };
    // The size is printed with each failure so the row that failed can be found.
    for (const auto& c : cases) {
        const AspectPresets p = ChooseAspectPresets(c.projection, c.W, c.H, c.fitCorners, c.linear, c.lensType);
        const std::string at = std::to_string(c.W) + "x" + std::to_string(c.H);
        EXPECT_FLOAT_EQ(p.PaniniH, c.expected.PaniniH) << at;
        EXPECT_FLOAT_EQ(p.PaniniV, c.expected.PaniniV) << at;
        EXPECT_EQ(p.HvOffset, c.expected.HvOffset) << at;
        EXPECT_EQ(p.ScaleOffset, c.expected.ScaleOffset) << at;
    }
}

// Switches to CylindricalV, the projection whose setup these tests read fitTable from.
struct FitTableFixture : Mapping {
    MappingSetup CylindricalSetup(int W, int H, bool quick) {
        values.Projection = ProjectionKind::CylindricalV;
        return Setup(W, H, W, H, quick);
    }
};

TEST_F(FitTableFixture, BringsThePhotoEdgeToTheOutputEdge) {
    const MappingSetup s = CylindricalSetup(600, 400, false);
    // Every quarter pixel along the axis is written, nothing beyond.
    EXPECT_NE(fitTable[4 * 599], 0.0f);
    // With four entries per column, the last written index for 600 columns is 4 * 599 = 2396.
    EXPECT_EQ(fitTable[4 * 599 + 1], 0.0f);
    // The top edge of each column lands at one height just inside the source's top
    // edge; the aspect presets' own scale keeps it a little further in.
    const float middle = -MapPixel(s, 299, 0).Ys;
    // Half the source height is 200, so the expected height is about 199.4, within 3 either way.
    EXPECT_NEAR(middle, 200.0f * 0.997f, 3.0f);
    // Columns at both ends, a quarter of the way in and at the middle all reach the same height
    // within half a pixel.
    for (int x : {0, 150, 450, 599}) EXPECT_NEAR(-MapPixel(s, x, 0).Ys, middle, 0.5f) << x;
}

TEST_F(FitTableFixture, QuickPassSearchesCoarser) {
    CylindricalSetup(600, 400, false);
    const float fine = fitTable[1000];
    CylindricalSetup(600, 400, true);
    EXPECT_NE(fitTable[1000], fine);
    // The quick search gives a different value at entry 1000, but one within 2 % of the fine
    // result.
    EXPECT_NEAR(fitTable[1000], fine, 0.02 * fine);
}

}  // namespace
}  // namespace kelvaro
