/*
 * Checks the radius curve a selected lens profile gets. The fixture starts the engine for each
 * test, and Choose loads a profile by number. CurveForward, CurveInverse and CurveEvaluate are
 * then checked against that profile's points, its lookup table and its arctangent segments.
 * Free-standing tests check the cubic Lagrange helper and the polynomial fit on their own. Tests
 * that change the lens, such as a poisoned lookup entry or a new curve kind, rely on SetUp giving
 * each test a fresh model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/EngineSetup.h"
#include "engine/LensCurve.h"
#include "lens/CurveFit.h"
#include "engine/LensPreparation.h"

namespace kelvaro {
namespace {

struct LensCurve : ::testing::Test {
    LensModel lens;
    Corrections values;
    // StartEngine must run before any Choose; Choose passes values because selection reads the
    // current settings, such as focal length and centre-edge values.
    void SetUp() override { StartEngine(lens, values); }
    void Choose(int number) { SelectLens(lens, number, values); }
};

TEST_F(LensCurve, EveryProfilePassesCloseToOneOne) {
    // Profiles are numbered 1 to 23, so LensTable is read from index 1. The profile name in the
    // message shows which one missed.
    for (int k = 1; k <= 23; ++k) {
        Choose(k);
        EXPECT_NEAR(CurveForward(lens, 1.0), 1.0, 0.01) << lens.LensTable[k].Name;
        // Zero must map to exactly zero, not nearly, hence EXPECT_EQ.
        EXPECT_EQ(CurveForward(lens, 0.0), 0.0) << k;
    }
}

TEST_F(LensCurve, FittedRectilinearCurveStaysOnTheIdentity) {
    Choose(3);
    double worst = 0.0;
    // Checks 2001 radii from 0 to 2 in steps of 0.001, in both directions; the inverse works in
    // float, so its error includes the float round trip.
    for (int i = 0; i <= 2000; ++i) {
        const double r = i / 1000.0;
        worst = std::max(worst, std::fabs(CurveForward(lens, r) - r));
        const float inverse = CurveInverse(lens, static_cast<float>(r));
        worst = std::max(worst, std::fabs(inverse - r));
    }
    std::printf("rectilinear fit: largest distance from the identity up to radius 2 = %.3g\n", worst);
    EXPECT_LT(worst, 2e-5);
    // Up to the last point the fit stays within its own fitting error.
    for (float x = 2.0f; x <= 10.0f; x += 0.25f) EXPECT_NEAR(CurveEvaluate(lens, x), x, 0.05) << x;
}

TEST_F(LensCurve, BeyondTheLastPointForwardSlopeDoublesInverseDoesNot) {
    Choose(3);
    // Forward gives 14 at radius 12, but the inverse gives 14 back for 14: past the last point the
    // two leave with different slopes and stop undoing each other.
    EXPECT_FLOAT_EQ(CurveEvaluate(lens, 12.0f), 14.0f);
    EXPECT_FLOAT_EQ(CurveInverse(lens, 14.0f), 14.0f);
    // Below the first point both are lines through the origin.
    Choose(22);  // polynomial profile with distinct point sets
    // Index 1 is the first point, and half its radius lies on the line through the origin, so
    // slope b1/a1 takes a1/2 to b1/2.
    const float a1 = lens.CurveIdeal[1], b1 = lens.CurveFisheye[1];
    EXPECT_FLOAT_EQ(CurveEvaluate(lens, a1 / 2), b1 / 2);
    EXPECT_FLOAT_EQ(CurveInverse(lens, b1 / 2), a1 / 2);
}

TEST_F(LensCurve, LookupCoversRadiusTwoAndEvaluatesAbove) {
    Choose(22);
    // The table holds 80000 entries per unit of radius: entry 80000 is radius 1 and entry 160000
    // is radius 2.
    EXPECT_EQ(lens.CurveLookup[0], 0.0f);
    EXPECT_EQ(lens.CurveLookup[80000], CurveEvaluate(lens, 1.0f));
    EXPECT_EQ(CurveForward(lens, 2.0), lens.CurveLookup[160000]);
    EXPECT_EQ(CurveForward(lens, 2.0000001), CurveEvaluate(lens, 2.0000001f));
    // A deliberately poisoned last entry shows which path answered.
    lens.CurveLookup[160000] = -1.0f;
    // The poisoned value comes back unchanged, so the table answers at exactly 2 and evaluation
    // answers just above it.
    EXPECT_EQ(CurveForward(lens, 2.0), -1.0);
    EXPECT_NE(CurveForward(lens, 2.0000001), -1.0);
}

TEST_F(LensCurve, ArctangentKindLeavesTheLookupAlone) {
    Choose(22);
    // Profile 22 fills the table first; the arctangent profile 5 must leave entry 12345 as profile
    // 22 wrote it.
    const float kept = lens.CurveLookup[12345];
    Choose(5);
    EXPECT_EQ(lens.CurveLookup[12345], kept);
    EXPECT_NE(lens.CurveCoeffForward[1], 0.0f);  // the fits run all the same
}

TEST_F(LensCurve, BlendsAreContinuousAtBothEndsOfEachSplit) {
    Choose(5);  // three segments, splits at points 7 and 13
    for (int split : {lens.AtanSplit1, lens.AtanSplit2}) {
        // The blend for a split runs from CurveIdeal[split - 1] to CurveIdeal[split]; each end is
        // probed 1e-9 to its right.
        const double lo = lens.CurveIdeal[split - 1];
        const double hi = lens.CurveIdeal[split];
        const double eps = 1e-9;
        EXPECT_NEAR(CurveForward(lens, lo), CurveForward(lens, lo + eps), 1e-7) << split;
        EXPECT_NEAR(CurveForward(lens, hi), CurveForward(lens, hi + eps), 1e-7) << split;
    }
    const double at = lens.CurveIdeal[lens.AtanSplit1];
    // At the upper end of the first blend, segment 2 alone gives the value, to the last bit.
    EXPECT_DOUBLE_EQ(CurveForward(lens, at), AtanSegmentValue(lens.AtanCoeffs[2], at));
}

TEST_F(LensCurve, SingleSegmentMatchesFirstSegmentUpToSixThenRises) {
    Choose(1);
    // With one segment, the result equals the first segment exactly up to radius 6; at radius 8 it
    // lies exactly 0.2 above it.
    for (double r : {0.1, 1.0, 3.0, 6.0}) EXPECT_EQ(CurveForward(lens, r), CurveForwardFirst(lens, r)) << r;
    EXPECT_NEAR(CurveForward(lens, 8.0) - CurveForwardFirst(lens, 8.0), 0.2, 1e-12);
}

TEST_F(LensCurve, ArctangentInverseUndoesOnlyTheFirstSegment) {
    Choose(5);
    const double early = 0.2;  // first segment
    EXPECT_NEAR(CurveForward(lens, CurveInverse(lens, static_cast<float>(CurveForward(lens, early)))),
                CurveForward(lens, early), 1e-6);
    const float y = static_cast<float>(CurveForward(lens, 1.2));  // third segment
    // At radius 1.2, the forward-inverse-forward round trip misses by more than 1e-3, because the
    // inverse follows only the first segment.
    EXPECT_GT(std::fabs(CurveForward(lens, CurveInverse(lens, y)) - y), 1e-3);
}

TEST(LagrangeCubic, ReproducesACubicExactly) {
    // Four nodes fix a cubic, so the interpolant must match it between the nodes and return the
    // stored value exactly at node 2.0.
    const float xs[] = {0.5f, 1.0f, 2.0f, 3.5f};
    float ys[4];
    auto cubic = [](double x) { return 0.25 * x * x * x - x * x + 2 * x - 1; };
    for (int i = 0; i < 4; ++i) ys[i] = static_cast<float>(cubic(xs[i]));
    EXPECT_NEAR(LagrangeCubic(1.7f, xs, ys), cubic(1.7f), 1e-5);
    EXPECT_EQ(LagrangeCubic(2.0f, xs, ys), ys[2]);
}

TEST_F(LensCurve, LagrangeKindInterpolatesThroughThePoints) {
    // No built-in profile uses it; the engine still evaluates it for any set of points.
    Choose(9);
    // The kind is overridden after selection; the change is confined to this test's lens.
    lens.CurveKind = kCurveLagrange;
    // Points are numbered 1 to CurvePointCount, so index 0 is skipped.
    for (int p = 1; p <= lens.CurvePointCount; ++p) {
        EXPECT_NEAR(CurveEvaluate(lens, lens.CurveIdeal[p]), lens.CurveFisheye[p], 1e-6) << p;
        EXPECT_NEAR(CurveInverse(lens, lens.CurveFisheye[p]), lens.CurveIdeal[p], 1e-6) << p;
    }
}

TEST(FitCurvePolynomial, RecoversAnExactPolynomial) {
    // The arrays are filled from index 1, as the fit expects, with 20 points. For degree 2, c[1]
    // to c[3] are the constant, linear and square coefficients.
    float x[21], y[21];
    for (int p = 1; p <= 20; ++p) {
        x[p] = 0.1f * p;
        y[p] = static_cast<float>(0.5 + 2.0 * x[p] - 0.75 * x[p] * x[p]);
    }
    const CurveCoefficients c = FitCurvePolynomial(x, y, 20, 2);
    EXPECT_NEAR(c[1], 0.5, 1e-4);
    EXPECT_NEAR(c[2], 2.0, 1e-4);
    EXPECT_NEAR(c[3], -0.75, 1e-4);
}

}  // namespace
}  // namespace kelvaro
