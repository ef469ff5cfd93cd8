#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/LensCurve.h"
#include "engine/LensPreparation.h"
#include "support/EngineFixture.h"

namespace kelvaro {
namespace {

using testing::EngineFixture;
using testing::TestImage;

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr float kSpacing = 40.0f;
constexpr double R0() { return kWidth / 2.0; }

// Antialiased grid lines of a straight-line scene, as darkness 0..1 at an ideal point.
float GridInk(float X, float Y) {
    auto line = [](float c) {
        const float d = std::fabs(c - kSpacing * std::round(c / kSpacing));
        return std::max(0.0f, std::min(1.0f, 3.0f - d));
    };
    return std::max(line(X), line(Y));
}

// Photographs the grid through the lens: every point of the photo is pushed back
// to the scene through the inverse of the lens curve, as the engine's render maps
// it, and each pixel averages 4 x 4 such points so that thin lines do not alias.
TestImage FisheyeOfGrid(const LensModel& lens, float F, float R0) {
    TestImage photo(kWidth, kHeight, 3);
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) {
            float ink = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float Xs = c - kWidth / 2.0f + 1.0f + (sx - 1.5f) / 4.0f;
                    const float Ys = r - kHeight / 2.0f + 1.0f + (sy - 1.5f) / 4.0f;
                    const float rho = std::sqrt(Xs * Xs + Ys * Ys);
                    const float ideal = CurveInverse(lens, rho * F / R0) * R0 / F;
                    ink += GridInk(Xs * ideal / rho, Ys * ideal / rho) / 16.0f;
                }
            const auto g = static_cast<std::uint8_t>(std::lrint(255.0f * (1.0f - ink)));
            photo.Set8(c, r, 255, g, 255);  // magenta lines on white; uncovered output stays black
        }
    return photo;
}

struct StraightLines : EngineFixture {};

TEST_F(StraightLines, RectilinearOutputStraightensTheFisheyeGrid) {
    values.Projection = ProjectionKind::Rectilinear;
    const PreparedLens lens(LensKeyFor(values, kWidth, kHeight));
    TestImage photo = FisheyeOfGrid(lens.Model(), lens.FieldScale(), kWidth / 2.0f);
    TestImage out(kWidth, kHeight, 3);
    ASSERT_TRUE(FullSize(photo.buffer, out.buffer).Completed);

    // Each vertical line's centre, row by row, against where a straight line lies.
    double worst = 0.0;
    int measured = 0;
    for (int k = -6; k <= 6; ++k) {
        const double expected = (kWidth - 1) / 2.0 + kSpacing * k;
        for (int y = 50; y < 350; ++y) {
            const double Y = y - (kHeight - 1) / 2.0;
            if (std::fabs(Y - kSpacing * std::round(Y / kSpacing)) < 5.0) continue;  // skip crossings
            double sum = 0.0, weighted = 0.0;
            bool covered = true;
            for (int x = static_cast<int>(expected) - 6; x <= static_cast<int>(expected) + 7; ++x) {
                const std::uint8_t* p = out.At(x, y);
                covered = covered && p[0] > 200;
                const double ink = 255.0 - p[1];
                sum += ink;
                weighted += ink * x;
            }
            if (!covered) continue;  // the fisheye does not reach every corner of the output
            ASSERT_GT(sum, 50.0) << "no line near column " << expected << " row " << y;
            worst = std::max(worst, std::fabs(weighted / sum - expected));
            ++measured;
        }
    }
    std::printf("straight-line residual: %.3f px over %d line samples\n", worst, measured);
    EXPECT_GT(measured, 2000);
    EXPECT_LT(worst, 0.25);

    // Without the correction the same lines bend by several pixels.
    values.Projection = ProjectionKind::NoChange;
    ASSERT_TRUE(FullSize(photo.buffer, out.buffer).Completed);
    auto centreAt = [&](int y, double around) {
        double sum = 0.0, weighted = 0.0;
        for (int x = static_cast<int>(around) - 12; x <= static_cast<int>(around) + 12; ++x) {
            const double ink = 255.0 - out.At(x, y)[1];
            sum += ink;
            weighted += ink * x;
        }
        return weighted / sum;
    };
    const double photographed = (kWidth - 1) / 2.0 + CurveForward(lens.Model(), kSpacing * 3 / R0()) * R0();
    const double middle = centreAt(199, photographed);
    EXPECT_NEAR(middle, photographed, 1.0);
    EXPECT_GT(std::fabs(middle - centreAt(80, middle)), 3.0);
}

}  // namespace
}  // namespace kelvaro
