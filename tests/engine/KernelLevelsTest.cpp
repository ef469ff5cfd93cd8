// Every kernel level this machine runs gives the portable level's bytes: the
// full-size pass (quick and exact, 8- and 16-bit, every source depth) and the
// previews, over a seeded sweep of every correction from end to end of its range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/KernelLevel.h"
#include "engine/LensPreparation.h"
#include "support/EngineFixture.h"

namespace kelvaro {
namespace {

using testing::EngineFixture;
using testing::TestImage;

// Textured in every channel, so that any change of a sample position shows.
TestImage Photo(int width, int height, int bytesPerPixel) {
    TestImage img(width, height, bytesPerPixel);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // `a` is a smooth wave and `b` is a checker of 5 x 3 blocks. The third channel is a
            // ramp: for 8 bits, c * 11 + r * 7 passes 255 and wraps modulo 256 in the unsigned
            // cast (c = 30, r = 10 gives 400, stored as 144).
            const double a = 0.5 + 0.45 * std::sin(c * 0.37) * std::cos(r * 0.29);
            const double b = ((c / 5 + r / 3) % 2) ? 0.9 : 0.05;
            // Six bytes per pixel means 16-bit samples; 3 and 4 bytes both take the 8-bit setter.
            if (bytesPerPixel == 6)
                img.Set16(c, r, static_cast<std::uint16_t>(a * 65535), static_cast<std::uint16_t>(b * 65535),
                          static_cast<std::uint16_t>((c * 977 + r * 3331) % 65536));
            else
                img.Set8(c, r, static_cast<std::uint8_t>(a * 255), static_cast<std::uint8_t>(b * 255),
                         static_cast<std::uint8_t>(c * 11 + r * 7));
        }
    return img;
}

// The extremes of every control first, then random combinations of them.
std::vector<Corrections> Sweep() {
    std::vector<Corrections> sweep;
    // For each projection, every control at its negative end, then at its positive end, then all
    // defaults: 12 fixed settings.
    for (ProjectionKind p : {ProjectionKind::NoChange, ProjectionKind::Rectilinear, ProjectionKind::CylindricalV,
                             ProjectionKind::CylindricalH}) {
        for (int extreme : {-1, 1}) {
            Corrections c;
            c.Projection = p;
            c.PerspectiveV = c.PerspectiveH = 10 * extreme;
            c.CenterEdgesH = c.CenterEdgesV = 15 * extreme;
            c.SlimFat = 10 * extreme;
            c.Distortion = 15 * extreme;
            c.HV = 50 * extreme;
            c.Scale = 80 * extreme;
            c.Warp = 240 * extreme;
            c.RotationFinal = 45 * extreme;
            sweep.push_back(c);
        }
        Corrections plain;
        plain.Projection = p;
        sweep.push_back(plain);
    }
    // A fixed seed makes the sweep the same on every run, so a failing index names the same values
    // each time.
    std::mt19937 random(20261215);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int i = 0; i < 40; ++i) {
        Corrections c;
        c.Projection = static_cast<ProjectionKind>(between(0, 3));
        // Rotation is used in about a quarter of the mixes, and each perspective axis and the
        // final rotation in about a third; the other controls always get a random value.
        c.Rotation = between(0, 3) == 0 ? real(-180, 180) : 0;
        c.PerspectiveV = between(0, 2) == 0 ? real(-10, 10) : 0;
        c.PerspectiveH = between(0, 2) == 0 ? real(-10, 10) : 0;
        c.Linear = between(0, 1);
        c.FitCorners = between(0, 1);
        c.CenterEdgesH = between(-15, 15);
        c.CenterEdgesV = between(-15, 15);
        c.SlimFat = between(-10, 10);
        c.RotationFinal = between(0, 2) == 0 ? real(-180, 180) : 0;
        c.Distortion = real(-15, 15);
        c.HV = between(-50, 50);
        c.Scale = between(-80, 80);
        c.LensPosition = between(0, 22);
        c.FocalLength = between(8, 200);
        c.Warp = between(-240, 240);
        c.ShiftX = between(-40, 40);
        c.ShiftY = between(-40, 40);
        sweep.push_back(c);
    }
    return sweep;
}

struct KernelLevels : EngineFixture {
    // Puts the widest level back so that later tests, such as the one expecting the widest level
    // to be active, are not left on the level used last.
    void TearDown() override { UseKernelLevel(KernelLevelsThisMachineRuns().back()); }

    void Apply(const Corrections& chosen) { values = chosen; }

    // Every output of one set of values, as bytes, rendered by `level`.
    std::vector<std::uint8_t> Outputs(KernelLevel level, const TestImage& photo) {
        // Only levels from KernelLevelsThisMachineRuns are passed in, so this call is expected to
        // succeed.
        EXPECT_TRUE(UseKernelLevel(level));
        std::vector<std::uint8_t> all;
        const int w = photo.buffer.Width, h = photo.buffer.Height;
        // The output order, quick 8 and 16 bits, then exact 8 and 16 bits, then the bicubic and
        // nearest previews, is the one the failure message spells out.
        for (bool exact : {false, true})
            for (int destBytes : {3, 6}) {
                TestImage out(w, h, destBytes);
                RenderRequest r;
                r.Mode = RenderMode::FullSize;
                r.Source = photo.buffer;
                r.Target = out.buffer;
                r.Exact = exact;
                EXPECT_TRUE(testing::RenderWith(values, r).Completed);
                all.insert(all.end(), out.bytes.begin(), out.bytes.end());
            }
        for (bool nearest : {false, true}) {
            // The flag is set before each preview, so leaving it true at the end does not affect
            // the next call.
            values.NearestPreview = nearest;
            const HeadlessPreview preview = Preview(photo.buffer, 120);
            all.insert(all.end(), preview.Pixels.begin(), preview.Pixels.end());
        }
        return all;
    }
};

TEST_F(KernelLevels, EveryLevelGivesThePortableBytes) {
    const std::vector<KernelLevel> levels = KernelLevelsThisMachineRuns();
    // The portable level is first in the list and is the reference for every other level.
    ASSERT_EQ(levels.front(), KernelLevel::Portable);
    if (levels.size() == 1) GTEST_SKIP() << "this CPU runs the portable level only";
    const std::vector<Corrections> sweep = Sweep();
    // RGB at 8 bits, four 8-bit bytes per pixel, and 16-bit RGB.
    for (int sourceBytes : {3, 4, 6}) {
        const TestImage photo = Photo(97, 67, sourceBytes);
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            Apply(sweep[i]);
            // Apply restores the chosen values before the portable render, and each later level
            // starts from the same values.
            const std::vector<std::uint8_t> portable = Outputs(KernelLevel::Portable, photo);
            for (std::size_t l = 1; l < levels.size(); ++l) {
                const std::vector<std::uint8_t> wide = Outputs(levels[l], photo);
                // Equal sizes come first, so mismatch never reads past the end of the portable
                // bytes.
                ASSERT_EQ(wide.size(), portable.size());
                // The offset of the first differing byte shows which output failed, by the order
                // given in the message.
                const auto differs = std::mismatch(wide.begin(), wide.end(), portable.begin());
                ASSERT_TRUE(differs.first == wide.end())
                    << KernelLevelName(levels[l]) << ", source of " << sourceBytes << " bytes, values #" << i
                    << ": byte " << differs.first - wide.begin() << " of the outputs (full size quick 8, 16 bits,"
                    << " exact 8, 16 bits, preview bicubic, nearest)";
            }
        }
    }
}

// The choice is the CPU's: the widest level it runs, and never one it cannot.
TEST(KernelLevel, TheWidestLevelTheCpuRunsIsActive) {
    const std::vector<KernelLevel> levels = KernelLevelsThisMachineRuns();
    // With no level chosen by hand, the active level is the last and widest one.
    EXPECT_EQ(ActiveKernelLevel(), levels.back());
    for (KernelLevel level : {KernelLevel::Portable, KernelLevel::Sse41, KernelLevel::Avx2}) {
        const bool runs = std::find(levels.begin(), levels.end(), level) != levels.end();
        // UseKernelLevel returns whether the level runs on this CPU; a refused level leaves the
        // widest level active.
        EXPECT_EQ(UseKernelLevel(level), runs) << KernelLevelName(level);
        EXPECT_EQ(ActiveKernelLevel(), runs ? level : levels.back()) << KernelLevelName(level);
        // Restores the widest level, so the next check starts from the default.
        UseKernelLevel(levels.back());
    }
}

}  // namespace
}  // namespace kelvaro
