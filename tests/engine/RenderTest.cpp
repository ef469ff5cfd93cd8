/*
 * Renders synthetic pattern photos through EngineFixture, whose `values` corrections each test
 * edits first, either at full size or as a preview. Output is compared with SampleBicubic8
 * directly, with the same render over a different fill, and across thread counts. Other checks
 * read the completion flag, the reported progress and the covered area a preview returns. Changes
 * to `values` last for the rest of a test, so loops that set one field inherit every earlier
 * setting.
 */
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "engine/MapPixel.h"
#include "engine/ParameterSignature.h"
#include "engine/Samplers.h"
#include "support/EngineFixture.h"

namespace kelvaro {
namespace {

using testing::EngineFixture;
using testing::PatternPhoto;
using testing::TestImage;

struct RenderFixture : EngineFixture {};

// With no projection, the full-size output at integer pixel (x, y) equals a bicubic sample of the
// photo at (x - 0.5, y - 0.5). The points include both corners, where the sample lies half a pixel
// outside the photo.
TEST_F(RenderFixture, NoChangeFullSizeSamplesHalfAPixelUpAndLeft) {
    values.Projection = ProjectionKind::NoChange;
    TestImage photo = PatternPhoto(64, 48, 3);
    TestImage out(64, 48, 3);
    const RenderResult r = FullSize(photo.buffer, out.buffer);
    ASSERT_TRUE(r.Completed);
    TestImage expected(1, 1, 3);
    for (auto [x, y] : {std::pair{0, 0}, {10, 20}, {63, 47}}) {
        SampleBicubic8(photo.buffer, x - 0.5f, y - 0.5f, expected.At(0, 0), 3);
        EXPECT_EQ(0, std::memcmp(out.At(x, y), expected.At(0, 0), 3)) << x << "," << y;
    }
    // The fixture's progress record must start at 0 and end at 100 for a completed render.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
}

// A six-byte photo is rendered with each projection into three-byte and six-byte targets.
TEST_F(RenderFixture, EveryProjectionRendersSixteenBitsIntoBothDepths) {
    TestImage photo = PatternPhoto(90, 60, 6);
    for (ProjectionKind p : {ProjectionKind::NoChange, ProjectionKind::Rectilinear, ProjectionKind::CylindricalV,
                             ProjectionKind::CylindricalH}) {
        values.Projection = p;
        for (int destBytes : {3, 6}) {
            // Rendered over two different fills: every pixel written means identical results.
            TestImage out(90, 60, destBytes, 0x00), other(90, 60, destBytes, 0xFF);
            ASSERT_TRUE(FullSize(photo.buffer, out.buffer).Completed);
            ASSERT_TRUE(FullSize(photo.buffer, other.buffer).Completed);
            // Rows are compared whole, 90 * destBytes bytes each, since a pixel left unwritten
            // would keep 0x00 in one target and 0xFF in the other.
            for (int y = 0; y < 60; ++y)
                ASSERT_EQ(0, std::memcmp(out.At(0, y), other.At(0, y), 90 * destBytes))
                    << static_cast<int>(p) << " row " << y;
            // Counts pixels whose every byte is zero, that is, pixels the render left black; only
            // the rectilinear case asserts on the count.
            int black = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 90; ++x) {
                    const std::uint8_t* px = out.At(x, y);
                    bool zero = true;
                    for (int b = 0; b < destBytes; ++b) zero = zero && px[b] == 0;
                    black += zero;
                }
            EXPECT_FALSE(out.At(45, 30)[0] == 0 && out.At(45, 30)[2] == 0);  // the middle is always covered
            if (p == ProjectionKind::Rectilinear) {
                EXPECT_GT(black, 0);  // the fisheye cannot fill the corners
            }
        }
    }
}

// Rotation, vertical perspective and distortion make the mapping non-trivial. The odd 301 x 199
// size is rendered with one thread and with two, and the whole byte vectors must match.
TEST_F(RenderFixture, ThreadCountDoesNotChangeABit) {
    values.Rotation = 3.5;
    values.PerspectiveV = 2;
    values.Distortion = 4;
    TestImage photo = PatternPhoto(301, 199, 3);
    for (ProjectionKind p : {ProjectionKind::Rectilinear, ProjectionKind::CylindricalV}) {
        values.Projection = p;
        TestImage one(301, 199, 3), two(301, 199, 3);
        FullSize(photo.buffer, one.buffer, 1);
        FullSize(photo.buffer, two.buffer, 2);
        EXPECT_EQ(one.bytes, two.bytes) << static_cast<int>(p);
    }
}

TEST_F(RenderFixture, PreviewFindsTheCoveredArea) {
    values.Projection = ProjectionKind::NoChange;
    TestImage photo = PatternPhoto(400, 300, 3);
    // Covered areas are in preview pixels; the lambda also requires every preview to complete and
    // to report FrameFollowsCover.
    const auto coveredBy = [](const HeadlessPreview& p) {
        EXPECT_TRUE(p.Result.Completed);
        EXPECT_TRUE(p.Result.FrameFollowsCover);
        const CoveredArea& c = p.Result.Covered;
        return std::vector<float>{c.Left, c.Top, c.Right, c.Bottom};
    };
    // Everything covered: 1, 1, W - 1.5, H - 1.5.
    EXPECT_EQ(coveredBy(Preview(photo.buffer, 200)), (std::vector<float>{1, 1, 198.5f, 148.5f}));
    EXPECT_EQ(coveredBy(Preview(photo.buffer, 400)), (std::vector<float>{1, 1, 398.5f, 298.5f}));
    // Moved left by 10 steps: columns from 350 on are uncovered.
    values.ShiftX = -10;
    EXPECT_EQ(coveredBy(Preview(photo.buffer, 400)), (std::vector<float>{1, 1, 349.5f, 298.5f}));
}

// A rectangle reaching every edge is inset to 1, 1, W - 1.5, H - 1.5. One whose left lies past its
// right falls back to the middle fifth: 81 to 119.5 across 200, and 54.6 to 79.9 down 134. With
// the fourth argument true, the result is square and keeps the full area's horizontal centre of
// 99.75.
TEST(CoveredArea, FullCoverageAndTheMiddleFifth) {
    CoveredArea full = FinishCoveredArea({0, 0, 199, 133}, 200, 134, false, 1.5f);
    EXPECT_FLOAT_EQ(full.Left, 1.0f);
    EXPECT_FLOAT_EQ(full.Top, 1.0f);
    EXPECT_FLOAT_EQ(full.Right, 198.5f);  // W - 1.5
    EXPECT_FLOAT_EQ(full.Bottom, 132.5f);
    CoveredArea tiny = FinishCoveredArea({150, 120, 10, 5}, 200, 134, false, 1.5f);
    EXPECT_FLOAT_EQ(tiny.Left, 0.4f * 200 + 1);
    EXPECT_FLOAT_EQ(tiny.Right, 0.6f * 200 - 0.5f);
    EXPECT_FLOAT_EQ(tiny.Top, 0.4f * 134 + 1);
    EXPECT_FLOAT_EQ(tiny.Bottom, 0.6f * 134 - 0.5f);
    CoveredArea kept = FinishCoveredArea({0, 0, 199, 133}, 200, 134, true, 1.0f);
    EXPECT_NEAR(kept.Right - kept.Left, kept.Bottom - kept.Top, 1e-4);
    EXPECT_NEAR((kept.Left + kept.Right) / 2, (1.0f + 198.5f) / 2, 1e-4);
}

// Preview size applies to the long side: 300 x 200 at 150 gives 150 x 100.
TEST_F(RenderFixture, PreviewCompletesAtItsSize) {
    TestImage photo = PatternPhoto(300, 200, 3);
    const HeadlessPreview preview = Preview(photo.buffer, 150);
    EXPECT_TRUE(preview.Result.Completed);
    EXPECT_EQ(preview.Target.Width, 150);
    EXPECT_EQ(preview.Target.Height, 100);
}

// A stop asked for ends a preview or a full-size render early, never a quick pass
// (it is what shows new values at once).
TEST_F(RenderFixture, AStopEndsPreviewsAndFullSizeRenders) {
    TestImage photo = PatternPhoto(300, 200, 3);
    std::stop_source stop;
    // The stop is requested before any render starts, so a render that checks it ends without
    // completing.
    stop.request_stop();
    RenderControl control;
    control.Stop = stop.get_token();
    // This preview runs without the control and serves only for its target buffer, sized for
    // PreviewSize 150.
    HeadlessPreview preview = Preview(photo.buffer, 150);
    RenderRequest r;
    r.Source = photo.buffer;
    r.Target = preview.Target;
    r.PreviewSize = 150;
    // Mode is left at its default here; the quick pass below completes even though the same
    // stopped token is passed.
    EXPECT_FALSE(testing::RenderWith(values, r, control).Completed);
    r.Mode = RenderMode::QuickPass;
    EXPECT_TRUE(testing::RenderWith(values, r, control).Completed);
    TestImage result(300, 200, 3);
    r.Mode = RenderMode::FullSize;
    r.Target = result.buffer;
    EXPECT_FALSE(testing::RenderWith(values, r, control).Completed);
}

// A lens prepared for other values or another photo is refused rather than
// rendered with the wrong curve.
TEST_F(RenderFixture, ALensPreparedForOtherValuesIsRefused) {
    TestImage photo = PatternPhoto(300, 200, 3);
    TestImage out(150, 100, 3);
    RenderRequest r;
    r.Source = photo.buffer;
    r.Target = out.buffer;
    r.PreviewSize = 150;
    // Only Warp differs between the values that key the lens and those given to Render, and that
    // alone throws std::invalid_argument. A key for 600 x 400 against the 300 x 200 source throws
    // as well.
    Corrections other = values;
    other.Warp = 20;
    const PreparedLens lens(LensKeyFor(values, 300, 200));
    EXPECT_THROW(Render(lens, other, r), std::invalid_argument);
    const PreparedLens wrongSize(LensKeyFor(values, 600, 400));
    EXPECT_THROW(Render(wrongSize, values, r), std::invalid_argument);
    EXPECT_TRUE(Render(lens, values, r).Completed);
}

// The long side becomes the given size and the short side scales in proportion. For 6000 x 4000:
// 4000 * 1024 / 6000 = 682.67, which rounds to 683 and goes up to the even 684. A portrait 3000 x
// 4500 at 300 gives exactly 200 x 300.
TEST(PreviewDimensions, LongSideAndEvenShortSide) {
    int w, h;
    PreviewDimensions(6000, 4000, 1024, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 684);  // 682.67 rounds to 683, made even
    PreviewDimensions(3000, 4500, 300, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
}

// Photos far longer than high (or the other way) preview and render whole, every
// projection: no empty preview, no table read before its first row.
TEST_F(RenderFixture, ExtremeShapesRenderEveryProjection) {
    // Each shape has one or two pixels on its short side and a long side beyond the 1024 preview
    // size.
    for (auto [width, height] : {std::pair{2048, 1}, {4097, 2}, {1, 3000}, {2144, 1}}) {
        const TestImage photo = PatternPhoto(width, height, 3);
        for (ProjectionKind p : {ProjectionKind::NoChange, ProjectionKind::Rectilinear, ProjectionKind::CylindricalV,
                                 ProjectionKind::CylindricalH}) {
            values.Projection = p;
            const std::string where = std::to_string(width) + " x " + std::to_string(height);
            const HeadlessPreview preview = Preview(photo.buffer, 1024);
            EXPECT_TRUE(preview.Result.Completed) << where;
            // Even a one-pixel short side must preview at least two pixels across.
            EXPECT_GE(std::min(preview.Target.Width, preview.Target.Height), 2) << where;
            TestImage result(width, height, 3);
            EXPECT_TRUE(FullSize(photo.buffer, result.buffer).Completed) << where;
        }
    }
}

}  // namespace
}  // namespace kelvaro
