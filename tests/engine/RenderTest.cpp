#include <gtest/gtest.h>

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

TEST_F(RenderFixture, NoChangeFullSizeSamplesHalfAPixelUpAndLeft) {
    host.values.Projection = ProjectionKind::NoChange;
    TestImage photo = PatternPhoto(64, 48, 3);
    TestImage out(64, 48, 3);
    const RenderResult r = FullSize(photo.buffer, out.buffer);
    ASSERT_TRUE(r.Completed);
    TestImage expected(1, 1, 3);
    for (auto [x, y] : {std::pair{0, 0}, {10, 20}, {63, 47}}) {
        SampleBicubic8(photo.buffer, x - 0.5f, y - 0.5f, expected.At(0, 0), 3);
        EXPECT_EQ(0, std::memcmp(out.At(x, y), expected.At(0, 0), 3)) << x << "," << y;
    }
    EXPECT_EQ(host.status, "Image saved");
    EXPECT_EQ(host.progress.front(), 0);
    EXPECT_EQ(host.progress.back(), 100);
}

TEST_F(RenderFixture, EveryProjectionRendersSixteenBitsIntoBothDepths) {
    TestImage photo = PatternPhoto(90, 60, 6);
    for (ProjectionKind p : {ProjectionKind::NoChange, ProjectionKind::Rectilinear, ProjectionKind::CylindricalV,
                             ProjectionKind::CylindricalH}) {
        host.values.Projection = p;
        for (int destBytes : {3, 6}) {
            // Rendered over two different fills: every pixel written means identical results.
            TestImage out(90, 60, destBytes, 0x00), other(90, 60, destBytes, 0xFF);
            ASSERT_TRUE(FullSize(photo.buffer, out.buffer).Completed);
            ASSERT_TRUE(FullSize(photo.buffer, other.buffer).Completed);
            for (int y = 0; y < 60; ++y)
                ASSERT_EQ(0, std::memcmp(out.At(0, y), other.At(0, y), 90 * destBytes))
                    << static_cast<int>(p) << " row " << y;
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

TEST_F(RenderFixture, ThreadCountDoesNotChangeABit) {
    host.values.Rotation = 3.5;
    lens.RotationInitial = 350;
    host.values.PerspectiveV = 2;
    host.values.Distortion = 4;
    TestImage photo = PatternPhoto(301, 199, 3);
    for (ProjectionKind p : {ProjectionKind::Rectilinear, ProjectionKind::CylindricalV}) {
        host.values.Projection = p;
        TestImage one(301, 199, 3), two(301, 199, 3);
        FullSize(photo.buffer, one.buffer, 1);
        FullSize(photo.buffer, two.buffer, 2);
        EXPECT_EQ(one.bytes, two.bytes) << static_cast<int>(p);
    }
}

TEST_F(RenderFixture, CropRectangleForTheWholeImageAndForAFrame) {
    TestImage photo = PatternPhoto(400, 300, 3);
    TestImage out(400, 300, 3);
    host.cropToFrame = false;
    RenderResult r = FullSize(photo.buffer, out.buffer);
    EXPECT_EQ(r.Crop.Left, 0);
    EXPECT_EQ(r.Crop.Right, 400);
    EXPECT_EQ(r.Crop.Bottom, 300);

    // A 200 x 150 preview displayed at (8, 8); bars leaving columns 58..158 and rows 38..108 open.
    lens.DisplayRect = {8, 8, 208, 158};
    const CropOpening opening{58, 216 - 158, 38, 108, 216};
    const CropRect c = MapCropFrameToOutput(opening, lens.DisplayRect, 400, 300);
    EXPECT_EQ(c.Left, 100);
    EXPECT_EQ(c.Right, 300);
    EXPECT_EQ(c.Top, 60);
    EXPECT_EQ(c.Bottom, 200);
    // Bars that do not reach the picture keep its edges.
    const CropRect all = MapCropFrameToOutput({4, 4, 2, 190, 216}, lens.DisplayRect, 400, 300);
    EXPECT_EQ(all.Left, 0);
    EXPECT_EQ(all.Right, 400);
    EXPECT_EQ(all.Top, 0);
    EXPECT_EQ(all.Bottom, 300);
    // Without a displayed preview there is nothing to map.
    const CropRect none = MapCropFrameToOutput(opening, PixelRect{}, 400, 300);
    EXPECT_EQ(none.Right, 400);
}

TEST(CoveredArea, FullCoverageAndTheMiddleFifth) {
    CoveredArea full = FinishCoveredArea({0, 0, 199, 133}, 200, 134, false, 1.5f);
    EXPECT_FLOAT_EQ(full.left, 1.0f);
    EXPECT_FLOAT_EQ(full.top, 1.0f);
    EXPECT_FLOAT_EQ(full.right, 198.5f);  // W - 1.5
    EXPECT_FLOAT_EQ(full.bottom, 132.5f);
    CoveredArea tiny = FinishCoveredArea({150, 120, 10, 5}, 200, 134, false, 1.5f);
    EXPECT_FLOAT_EQ(tiny.left, 0.4f * 200 + 1);
    EXPECT_FLOAT_EQ(tiny.right, 0.6f * 200 - 0.5f);
    EXPECT_FLOAT_EQ(tiny.top, 0.4f * 134 + 1);
    EXPECT_FLOAT_EQ(tiny.bottom, 0.6f * 134 - 0.5f);
    CoveredArea kept = FinishCoveredArea({0, 0, 199, 133}, 200, 134, true, 1.0f);
    EXPECT_NEAR(kept.right - kept.left, kept.bottom - kept.top, 1e-4);
    EXPECT_NEAR((kept.left + kept.right) / 2, (1.0f + 198.5f) / 2, 1e-4);
}

TEST(CoveredArea, FrameBarsKeepTheirMinimumWidth) {
    const CropFramePlacement p = PlaceFrameOverCoveredArea({0.5f, 1, 399.5f, 200}, 300, {2, 10, 402, 310}, 404);
    EXPECT_EQ(p.PanelLeftWidth, 8);
    EXPECT_EQ(p.PanelRightLeft, 396);
    EXPECT_EQ(p.PanelTopHeight, 11);
    EXPECT_EQ(p.PanelBottomTop, 210);
}

TEST_F(RenderFixture, PreviewPlacesTheFrameOverTheCoveredArea) {
    host.values.Projection = ProjectionKind::NoChange;
    TestImage photo = PatternPhoto(400, 300, 3);
    RenderRequest request = PreviewRequest(photo.buffer, 400);
    ASSERT_TRUE(Render(lens, host, request).Completed);
    // Everything covered: 1, 1, W - 1.5, H - 1.5 shown 8 pixels in.
    EXPECT_EQ(host.frame.PanelLeftWidth, 9);
    EXPECT_EQ(host.frame.PanelTopHeight, 9);
    EXPECT_EQ(host.frame.PanelRightLeft, 406);  // 398.5 + 8, half to even
    EXPECT_EQ(host.frame.PanelBottomTop, 306);

    // Moved left by 10 steps: columns from 350 on are uncovered.
    lens.ShiftX = -10;
    host.values.ShiftX = -10;
    ASSERT_TRUE(Render(lens, host, request).Completed);
    EXPECT_EQ(host.frame.PanelRightLeft, 358);  // 349.5 + 8
    EXPECT_EQ(host.frame.PanelLeftWidth, 9);
}

TEST_F(RenderFixture, PreviewCompletesOnceWhenNothingChanges) {
    TestImage photo = PatternPhoto(300, 200, 3);
    int calls = 0;
    host.onPendingMessages = [&] { ++calls; };
    RenderRequest request = PreviewRequest(photo.buffer, 150);
    EXPECT_TRUE(Render(lens, host, request).Completed);
    EXPECT_EQ(calls, 100);  // once per row
    EXPECT_EQ(host.previewWidth, 150);
    EXPECT_EQ(host.previewHeight, 100);
    EXPECT_EQ(host.displayCount, 1);
    EXPECT_FALSE(host.previewOpen);
}

TEST_F(RenderFixture, AChangeDuringAPreviewEndsItWithAQuickPass) {
    TestImage photo = PatternPhoto(300, 200, 3);
    int calls = 0;
    host.onPendingMessages = [&] {
        if (++calls == 20) host.values.Scale = 10;  // the user drags "Scale"
    };
    RenderRequest request = PreviewRequest(photo.buffer, 150);
    EXPECT_FALSE(Render(lens, host, request).Completed);
    EXPECT_EQ(calls, 20);  // the quick pass never lets input through
    EXPECT_EQ(host.previewWidth, request.QuickWidth);
    EXPECT_EQ(host.previewHeight, request.QuickHeight);
    EXPECT_EQ(host.displayCount, 1);
    EXPECT_FALSE(host.previewOpen);
    // The next call renders the new values at full preview size.
    EXPECT_TRUE(Render(lens, host, request).Completed);
    EXPECT_EQ(host.previewWidth, 150);
}

TEST(PreviewDimensions, LongSideAndEvenShortSide) {
    int w, h;
    PreviewDimensions(6000, 4000, 1024, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 684);  // 682.67 rounds to 683, made even
    PreviewDimensions(3000, 4500, 300, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
}

}  // namespace
}  // namespace kelvaro
