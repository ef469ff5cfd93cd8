// The automatic crop worked out at full size: its grid walk with the pixels between the
// grid lines looked at afterwards, against the same walk over every full-size pixel, over
// the whole range of every control (each alone at its ends, and seeded random mixes), for
// a landscape and a portrait photo; and what it keeps where the answer is plain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AutomaticCropArea.h"
#include "engine/EngineSetup.h"
#include "engine/PassMapping.h"
#include "engine/PreparedLens.h"
#include "lens/LensTableData.h"

namespace kelvaro {
namespace {

struct Control {
    const char* Name;
    double Min, Max;
    bool Whole;
    std::function<void(Corrections&, double)> Set;
};

const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        {"lens", 1, kBuiltInLensCount, true, [](Corrections& v, double x) { v.LensPosition = int(x) - 1; }},
        {"focal", 5, 1000, true, [](Corrections& v, double x) { v.FocalLength = int(x); }},
        {"warp", -240, 240, true, [](Corrections& v, double x) { v.Warp = int(x); }},
        {"rotation", -90, 90, false, [](Corrections& v, double x) { v.Rotation = x; }},
        {"perspective-v", -10, 10, false, [](Corrections& v, double x) { v.PerspectiveV = x; }},
        {"perspective-h", -10, 10, false, [](Corrections& v, double x) { v.PerspectiveH = x; }},
        {"center-edges-v", -15, 15, true, [](Corrections& v, double x) { v.CenterEdgesV = int(x); }},
        {"center-edges-h", -15, 15, true, [](Corrections& v, double x) { v.CenterEdgesH = int(x); }},
        {"slim-fat", -10, 10, true, [](Corrections& v, double x) { v.SlimFat = int(x); }},
        {"final-rotation", -90, 90, false, [](Corrections& v, double x) { v.RotationFinal = x; }},
        {"distortion", -15, 15, false, [](Corrections& v, double x) { v.Distortion = x; }},
        {"hv", -50, 50, true, [](Corrections& v, double x) { v.HV = int(x); }},
        {"scale", -80, 80, true, [](Corrections& v, double x) { v.Scale = int(x); }},
        {"move-x", -60, 60, true, [](Corrections& v, double x) { v.ShiftX = int(x); }},
        {"move-y", -60, 60, true, [](Corrections& v, double x) { v.ShiftY = int(x); }},
    };
    return controls;
}

constexpr ProjectionKind kProjections[] = {ProjectionKind::NoChange, ProjectionKind::Rectilinear,
                                           ProjectionKind::CylindricalV, ProjectionKind::CylindricalH};

struct Setting {
    Corrections Values;
    std::string Text;  // as kelvaro-cli options, to repeat a failure by hand
};

void Describe(Setting& s, const char* name, double value) {
    std::ostringstream o;
    o << " --" << name << ' ' << value;
    s.Text += o.str();
}

// Every control alone at both ends, under each projection in turn, then random mixes of all.
std::vector<Setting> Sweep() {
    std::vector<Setting> settings;
    int turn = 0;
    for (const Control& c : Controls())
        for (const double end : {c.Min, c.Max}) {
            Setting s;
            s.Values.Projection = kProjections[turn++ % 4];
            s.Text = "projection " + std::to_string(static_cast<int>(s.Values.Projection));
            c.Set(s.Values, end);
            Describe(s, c.Name, end);
            settings.push_back(s);
        }
    std::mt19937 random(20261215);
    for (int k = 0; k < 30; ++k) {
        Setting s;
        s.Values.Projection = kProjections[random() % 4];
        s.Values.Linear = random() % 2 == 0;
        s.Values.FitCorners = random() % 2 == 0;
        s.Values.KeepProportions = random() % 2 == 0;
        s.Text = "projection " + std::to_string(static_cast<int>(s.Values.Projection)) +
                 (s.Values.KeepProportions ? " keep-proportions" : "");
        for (const Control& c : Controls()) {
            if (random() % 3 != 0) continue;  // a third of the controls moved at once
            double x = std::uniform_real_distribution<double>(c.Min, c.Max)(random);
            if (c.Whole) x = std::round(x);
            c.Set(s.Values, x);
            Describe(s, c.Name, x);
        }
        settings.push_back(s);
    }
    return settings;
}

// The lens and the full-size pass mapping of one setting.
struct FullSizeMapping {
    PreparedLens Lens;
    PassMapping Pass;

    FullSizeMapping(const Corrections& values, int width, int height)
        : Lens(LensKeyFor(values, width, height)), Pass(Lens, values, FullSizeRenderSize(width, height), false) {}
    PixelMapper Mapper() const { return Pass.Mapper(); }
    const PassGeometry& Photo() const { return Pass.Photo(); }
    const MappingSetup& Setup() const { return Pass.Setup(); }
};

// The rule as AutomaticCropArea.h states it, walked over every full-size pixel.
CropRect WalkEveryPixel(const FullSizeMapping& m, bool keepProportions) {
    const PixelMapper map = m.Mapper();
    const PassGeometry& g = m.Photo();
    const int W = m.Setup().W, H = m.Setup().H;
    const double margin = 10.0 * std::max(W, H) / 1024.0;
    int left = -1, top = -1, right = W, bottom = H;
    for (int x = 0; x < W; ++x)
        for (int y = H - 1; y >= 0; --y) {
            const SourceOffset p = map(x, y);
            if (g.Covered(p)) continue;
            const bool rowInside = top + margin < y && y < bottom - margin;
            if (p.Xs + g.HalfSourceWidth >= static_cast<float>(g.SourceWidth) && x < right && rowInside) right = x;
            if (p.Xs + g.HalfSourceWidth <= 0.0f && x > left && rowInside) left = x;
            if (p.Ys + g.HalfSourceHeight >= static_cast<float>(g.SourceHeight) && y < bottom && left + margin < x &&
                x < right - margin)
                bottom = y;
            if (p.Ys + g.HalfSourceHeight <= 0.0f && y > top && left + margin < x && x < right - margin) top = y;
        }
    return FinishAutomaticCrop(left, top, right, bottom, W, H, keepProportions);
}

std::string Text(const CropRect& c) {
    return std::to_string(c.Left) + "," + std::to_string(c.Top) + " - " + std::to_string(c.Right) + "," +
           std::to_string(c.Bottom);
}

// What the crop holds of the photo's uncovered pixels: each side's kind, in the band
// between the other two sides less the margin, counted over every pixel inside the crop.
struct UncoveredInside {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

UncoveredInside CountInside(const FullSizeMapping& m, const CropRect& c) {
    const PixelMapper map = m.Mapper();
    const PassGeometry& g = m.Photo();
    const double margin = 10.0 * std::max(m.Setup().W, m.Setup().H) / 1024.0;
    UncoveredInside n;
    for (int y = c.Top; y < c.Bottom; ++y)
        for (int x = c.Left; x < c.Right; ++x) {
            const SourceOffset p = map(x, y);
            if (g.Covered(p)) continue;
            const bool rowInside = c.Top - 1 + margin < y && y < c.Bottom - margin;
            const bool columnInside = c.Left - 1 + margin < x && x < c.Right - margin;
            if (rowInside && p.Xs + g.HalfSourceWidth <= 0.0f) ++n.Left;
            if (rowInside && p.Xs + g.HalfSourceWidth >= static_cast<float>(g.SourceWidth)) ++n.Right;
            if (columnInside && p.Ys + g.HalfSourceHeight <= 0.0f) ++n.Top;
            if (columnInside && p.Ys + g.HalfSourceHeight >= static_cast<float>(g.SourceHeight)) ++n.Bottom;
        }
    return n;
}

// The grid walk keeps no uncovered side inside the crop, and lands within two grid steps
// of the walk over every pixel: the two differ only where a bound's history (the band it
// was found in, which narrows as the walk goes on) shifts it by a few pixels. Settings
// that push a side to the middle fifth are left out: that side is no bound of the walk.
TEST(AutomaticCropArea, AgreesWithTheWalkOverEveryPixelAndHoldsNoUncoveredSide) {
    int compared = 0;
    for (const auto& [width, height] : {std::pair{640, 430}, std::pair{400, 600}}) {
        const int step = (std::max(width, height) + 511) / 512;
        const CropRect middle{static_cast<int>(std::lround(0.4 * width)), static_cast<int>(std::lround(0.4 * height)),
                              static_cast<int>(std::lround(0.6 * width)), static_cast<int>(std::lround(0.6 * height))};
        const auto limited = [&](const CropRect& c) {
            return c.Left == middle.Left || c.Top == middle.Top || c.Right == middle.Right || c.Bottom == middle.Bottom;
        };
        for (Setting s : Sweep()) {
            s.Values.KeepProportions = false;
            const FullSizeMapping m(s.Values, width, height);
            const CropRect fast = AutomaticCropArea(m.Mapper(), m.Photo(), false);
            const CropRect every = WalkEveryPixel(m, false);
            if (limited(fast) || limited(every)) continue;
            ++compared;
            const std::string where = std::to_string(width) + " x " + std::to_string(height) + ": " + s.Text + ": " +
                                      Text(fast) + " / " + Text(every);
            EXPECT_LE(std::abs(fast.Left - every.Left), 2 * step) << where;
            EXPECT_LE(std::abs(fast.Right - every.Right), 2 * step) << where;
            EXPECT_LE(std::abs(fast.Top - every.Top), 2 * step) << where;
            EXPECT_LE(std::abs(fast.Bottom - every.Bottom), 2 * step) << where;
            const UncoveredInside inside = CountInside(m, fast);
            EXPECT_EQ(inside.Left + inside.Right + inside.Top + inside.Bottom, 0) << where;
        }
    }
    // Not an empty comparison: the middle fifth takes only the wilder mixes.
    EXPECT_GT(compared, 40);
}

// The crop of a 2400 x 1600 photo, its lens prepared for the values.
CropRect CropOf(const Corrections& v) {
    return FullSizeAutomaticCrop(PreparedLens(LensKeyFor(v, 2400, 1600)), v, 2400, 1600);
}

// Both rules, where the covered area is a plain rectangle and they must agree.
TEST(AutomaticCropArea, KeepsWhatIsPlain) {
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "without empty areas" : "covered-area walk");
        Corrections v;
        v.CropInside = inside;
        v.Projection = ProjectionKind::NoChange;
        // Everything covered: the whole picture, not a pixel less.
        EXPECT_EQ(Text(CropOf(v)), Text({0, 0, 2400, 1600}));
        // Moved right by 10 eightieths: the 300 uncovered columns on the left go.
        v.ShiftX = 10;
        EXPECT_EQ(Text(CropOf(v)), Text({300, 0, 2400, 1600}));
        // Kept to the photo's proportions about the covered part's centre; the largest
        // rectangle's place is found on the grid, within a step (5 pixels here).
        v.KeepProportions = true;
        const CropRect kept = CropOf(v);
        EXPECT_EQ(kept.Right - kept.Left, 2100) << Text(kept);
        EXPECT_EQ(kept.Bottom - kept.Top, 1400) << Text(kept);
        EXPECT_EQ(kept.Left, 300) << Text(kept);
        EXPECT_NEAR(kept.Top, 100, inside ? 5 : 0) << Text(kept);
    }
    // Moved far: the walk keeps the middle fifth, uncovered or not.
    Corrections v;
    v.CropInside = false;
    v.Projection = ProjectionKind::NoChange;
    v.ShiftX = 60;
    EXPECT_EQ(Text(CropOf(v)), Text({960, 0, 2400, 1600}));
}

// Whether the photo covers each full-size pixel, and the largest covered rectangle of
// given proportions (0: any) found pixel by pixel: the answer the grid's must come near.
struct CoverMask {
    int Width = 0, Height = 0;
    std::vector<int> Sums;  // uncovered pixels above and left of each corner

    explicit CoverMask(const FullSizeMapping& m) : Width(m.Setup().W), Height(m.Setup().H) {
        Sums.assign(static_cast<std::size_t>(Width + 1) * (Height + 1), 0);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                At(x + 1, y + 1) =
                    (m.Photo().Covered(m.Mapper()(x, y)) ? 0 : 1) + At(x, y + 1) + At(x + 1, y) - At(x, y);
    }
    int& At(int x, int y) { return Sums[static_cast<std::size_t>(y) * (Width + 1) + x]; }
    int At(int x, int y) const { return Sums[static_cast<std::size_t>(y) * (Width + 1) + x]; }
    int Uncovered(const CropRect& c) const {
        return At(c.Right, c.Bottom) - At(c.Left, c.Bottom) - At(c.Right, c.Top) + At(c.Left, c.Top);
    }
    bool Fits(int w, int h) const {
        for (int y = 0; y + h <= Height; ++y)
            for (int x = 0; x + w <= Width; ++x)
                if (Uncovered({x, y, x + w, y + h}) == 0) return true;
        return false;
    }
    // The largest area of a covered w x h block, w following h when `aspect` is given.
    long LargestArea(double aspect) const {
        if (aspect > 0) {
            const auto widthFor = [&](int h) { return std::max(1, static_cast<int>(std::lround(h * aspect))); };
            int low = 0, high = Height;
            while (low < high) {
                const int h = (low + high + 1) / 2;
                if (widthFor(h) <= Width && Fits(widthFor(h), h))
                    low = h;
                else
                    high = h - 1;
            }
            return low == 0 ? 0 : long{widthFor(low)} * low;
        }
        // Any proportions: for each row, the covered run above each pixel, and the widest
        // span of each run's height.
        long best = 0;
        std::vector<int> above(static_cast<std::size_t>(Width), 0);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) above[x] = Uncovered({x, y, x + 1, y + 1}) == 0 ? above[x] + 1 : 0;
            for (int x = 0; x < Width; ++x) {
                int left = x, right = x;
                while (left > 0 && above[left - 1] >= above[x]) --left;
                while (right + 1 < Width && above[right + 1] >= above[x]) ++right;
                best = std::max(best, long{right - left + 1} * above[x]);
            }
        }
        return best;
    }
};

// "Without empty areas": not one uncovered pixel inside, the proportions asked for, and
// at least nineteen twentieths of the largest such rectangle found pixel by pixel (less
// the grid's steps on a larger photo), over the sweep of every control.
TEST(LargestCoveredRectangle, HoldsNoUncoveredPixelAndComesNearTheLargest) {
    // Below 512 pixels the grid is every pixel; above, the sides found on it are moved on
    // at full size.
    for (const auto& [width, height] : {std::pair{300, 200}, std::pair{180, 270}, std::pair{700, 450}})
        for (const double aspect : {0.0, double(width) / height, 16.0 / 9.0}) {
            int compared = 0;
            for (const Setting& s : Sweep()) {
                const FullSizeMapping m(s.Values, width, height);
                const CropRect c = LargestCoveredRectangle(m.Mapper(), m.Photo(), aspect);
                const CoverMask mask(m);
                const std::string where = std::to_string(width) + " x " + std::to_string(height) + " aspect " +
                                          std::to_string(aspect) + ": " + s.Text + ": " + Text(c);
                ASSERT_TRUE(c.Left < c.Right && c.Top < c.Bottom) << where;
                const long best = mask.LargestArea(aspect);
                if (best == 0) continue;  // nothing covered: the middle fifth
                ++compared;
                EXPECT_EQ(mask.Uncovered(c), 0) << where;
                if (aspect > 0) {
                    EXPECT_NEAR(double(c.Right - c.Left) / (c.Bottom - c.Top), aspect, 1.0 / (c.Bottom - c.Top) + 0.01)
                        << where;
                }
                // Above 512 pixels a side may stop up to two grid steps short of the best.
                const int step = (std::max(width, height) + 511) / 512;
                const long margin = 2L * step * ((c.Right - c.Left) + (c.Bottom - c.Top));
                EXPECT_GE(long{c.Right - c.Left} * (c.Bottom - c.Top) + margin, best * 19 / 20) << where;
            }
            EXPECT_GT(compared, 40);
        }
}

// Rectilinear, turned: the largest covered rectangle holds no empty corner, and is never
// smaller than the walk's frame of the same proportions where that one holds none either.
TEST(LargestCoveredRectangle, LeavesTheEmptyCornersOfARotationOut) {
    for (const double rotation : {-10.0, -25.0, -45.0, -75.0}) {
        Corrections v;
        v.Projection = ProjectionKind::Rectilinear;
        v.Rotation = rotation;
        const FullSizeMapping m(v, 900, 600);
        const CoverMask mask(m);
        const CropRect walk = AutomaticCropArea(m.Mapper(), m.Photo(), true);
        const CropRect inside = LargestCoveredRectangle(m.Mapper(), m.Photo(), 1.5);
        EXPECT_EQ(mask.Uncovered(inside), 0) << rotation << ": " << Text(inside);
        if (mask.Uncovered(walk) == 0) {
            EXPECT_GE((inside.Right - inside.Left) * (inside.Bottom - inside.Top),
                      (walk.Right - walk.Left) * (walk.Bottom - walk.Top) * 19 / 20)
                << rotation << ": " << Text(inside) << " / " << Text(walk);
        }
    }
}

}  // namespace
}  // namespace kelvaro
