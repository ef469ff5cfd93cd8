#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/CubicWeightTable.h"
#include "engine/Render.h"
#include "pixels/ArrivingRows.h"
#include "engine/TableSampler.h"
#include "engine/WideCurveMapping.h"
#include "support/EngineFixture.h"
#include "support/PixelComparison.h"

namespace kelvaro {
namespace {

using testing::Compare;
using testing::Difference;
using testing::EngineFixture;
using testing::TestImage;
using testing::TexturedPhoto;

struct QuickPass : EngineFixture {
    RenderResult Full(const ImageBuffer& photo, const ImageBuffer& target, bool exact) {
        RenderRequest r;
        r.Mode = RenderMode::FullSize;
        r.Source = photo;
        r.Target = target;
        r.Exact = exact;
        return testing::RenderWith(values, r);
    }
};

// Every projection, plain and with the corrections that take the pixel-by-pixel
// mapping and the perspective steps, both photo depths into both output depths.
TEST_F(QuickPass, StaysWithinALevelOfTheExactPass) {
    constexpr int W = 480, H = 320;
    for (int sourceBytes : {3, 6}) {
        const TestImage photo = TexturedPhoto(W, H, sourceBytes);
        for (ProjectionKind p : {ProjectionKind::NoChange, ProjectionKind::Rectilinear, ProjectionKind::CylindricalV,
                                 ProjectionKind::CylindricalH}) {
            for (bool corrected : {false, true}) {
                values = Corrections{};
                values.Projection = p;
                if (corrected) {
                    values.PerspectiveV = 2.5;
                    values.Distortion = -4;
                    values.RotationFinal = 2.5;
                }
                for (int destBytes : {3, 6}) {
                    TestImage exact(W, H, destBytes), quick(W, H, destBytes);
                    ASSERT_TRUE(Full(photo.buffer, exact.buffer, true).Completed);
                    ASSERT_TRUE(Full(photo.buffer, quick.buffer, false).Completed);
                    const Difference d = Compare(exact, quick, destBytes);
                    const std::string where = "projection " + std::to_string(static_cast<int>(p)) + " source " +
                                              std::to_string(sourceBytes) + " output " + std::to_string(destBytes) +
                                              (corrected ? " corrected" : "");
                    if (destBytes == 3) {
                        EXPECT_LE(d.largest, 1) << where;
                        EXPECT_LE(d.differing, 0.05) << where;
                    } else {
                        // Only the curve comes from its table: on average within an eighth of
                        // a level, nowhere more than a quarter of an 8-bit level.
                        EXPECT_LE(d.mean, 0.125) << where;
                        EXPECT_LE(d.largest, 64) << where;
                    }
                }
            }
        }
    }
}

TEST(TableSampler, FlatAreasAndWholePixelsComeOutUnchanged) {
    TestImage photo = testing::PatternPhoto(16, 12, 3);
    const CubicWeights* table = CatmullRomWeights().data();
    std::uint8_t exact[3], quick[3];
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 13; ++x) {
            SampleTable8(photo.buffer, table, static_cast<float>(x), static_cast<float>(y), quick);
            EXPECT_EQ(0, std::memcmp(quick, photo.At(x, y), 3)) << x << "," << y;
        }
    TestImage flat(16, 12, 3, 173);
    for (float t : {1.3f, 4.77f, 6.5f}) {
        SampleTable8(flat.buffer, table, t, t + 0.31f, quick);
        EXPECT_EQ(quick[0], 173);
        EXPECT_EQ(quick[2], 173);
    }
    // At the edges the exact sampler answers.
    for (auto [x, y] : {std::pair{0.4f, 3.2f}, {14.6f, 5.5f}, {7.25f, 10.9f}}) {
        SampleBicubic8(photo.buffer, x, y, exact, 3);
        SampleTable8(photo.buffer, table, x, y, quick);
        EXPECT_EQ(0, std::memcmp(quick, exact, 3)) << x << "," << y;
    }
}

// A photo's rows handed over only when the render asks for them, a few more than
// asked each time as a decoder gives them; until then they hold a value no row of
// the photo has, so a pixel read too early shows in the result.
class RowsOnRequest : public ArrivingRows {
public:
    RowsOnRequest(const TestImage& photo, TestImage& shown, std::uint32_t rowsThatCome)
        : photo_(photo), shown_(shown), rowsThatCome_(rowsThatCome) {
        CountAt(&count_);
    }
    bool WaitFor(std::uint32_t rows) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++waits;
        if (rows > rowsThatCome_) return false;
        const std::uint32_t upTo =
            std::min({std::max(rows, count_ + 5), rowsThatCome_, static_cast<std::uint32_t>(photo_.buffer.Height)});
        for (std::uint32_t r = count_; r < upTo; ++r)
            std::memcpy(shown_.buffer.Pixel(0, static_cast<int>(r)), photo_.buffer.Pixel(0, static_cast<int>(r)),
                        static_cast<std::size_t>(photo_.buffer.Pitch));
        std::atomic_ref<std::uint32_t>(count_).store(std::max(count_, upTo), std::memory_order_release);
        return true;
    }
    int waits = 0;

private:
    const TestImage& photo_;
    TestImage& shown_;
    std::uint32_t rowsThatCome_;
    std::uint32_t count_ = 0;
    std::mutex mutex_;
};

// Rendering while the rows arrive gives the result of the whole photo, for the
// quick and the exact pass and both depths; rows that never come stop the pass.
TEST_F(QuickPass, RowsThatArriveGiveTheWholePhotosResult) {
    constexpr int W = 480, H = 320;
    for (int sourceBytes : {3, 6}) {
        const TestImage photo = TexturedPhoto(W, H, sourceBytes);
        for (ProjectionKind p : {ProjectionKind::Rectilinear, ProjectionKind::CylindricalV}) {
            for (bool exact : {false, true}) {
                values = Corrections{};
                values.Projection = p;
                const std::string where = "projection " + std::to_string(static_cast<int>(p)) + " source " +
                                          std::to_string(sourceBytes) + (exact ? " exact" : " quick");
                TestImage whole(W, H, sourceBytes), arrived(W, H, sourceBytes);
                ASSERT_TRUE(Full(photo.buffer, whole.buffer, exact).Completed) << where;

                TestImage shown(W, H, sourceBytes, 0xEE);
                RowsOnRequest rows(photo, shown, H);
                RenderRequest r;
                r.Mode = RenderMode::FullSize;
                r.Source = shown.buffer;
                r.Target = arrived.buffer;
                r.Exact = exact;
                r.Arriving = &rows;
                ASSERT_TRUE(testing::RenderWith(values, r).Completed) << where;
                EXPECT_GT(rows.waits, 10) << where;
                EXPECT_EQ(whole.bytes, arrived.bytes) << where;

                TestImage cutShown(W, H, sourceBytes, 0xEE);
                RowsOnRequest half(photo, cutShown, H / 2);
                r.Source = cutShown.buffer;
                r.Arriving = &half;
                EXPECT_FALSE(testing::RenderWith(values, r).Completed) << where;
            }
        }
    }
}

}  // namespace
}  // namespace kelvaro
