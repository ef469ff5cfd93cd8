// The quick paths (curve table, table sampler, eight pixels at a time) against the
// exact pass over the whole range of every control: each control alone at its
// ends and inside, and seeded random combinations of all of them, for both photo
// depths, for the full-size pass at both output depths, the 1:1 view's region
// render and the previews.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CorrectionFields.h"
#include "engine/EngineSetup.h"
#include "engine/FullSizeBands.h"
#include "engine/LensPreparation.h"
#include "engine/RegionRender.h"
#include "engine/Render.h"
#include "lens/LensTableData.h"
#include "support/EngineFixture.h"
#include "support/PixelComparison.h"

namespace kelvaro {
namespace {

using testing::Compare;
using testing::Difference;
using testing::TestImage;
using testing::TexturedPhoto;

// The numeric fields of the correction over the ranges the programs offer for them; the
// camera is the lens's own, as choosing a lens in the window gives it.
std::vector<const CorrectionField*> Controls() {
    std::vector<const CorrectionField*> controls;
    for (const CorrectionField& f : kCorrectionFields)
        if (f.Numeric() && f.Key != "camera") controls.push_back(&f);
    return controls;
}

constexpr ProjectionKind kProjections[] = {ProjectionKind::NoChange, ProjectionKind::Rectilinear,
                                           ProjectionKind::CylindricalV, ProjectionKind::CylindricalH};

struct Setting {
    Corrections Values;
    std::string Text;  // as kelvaro-cli options, to repeat a failure by hand
};

void Describe(Setting& s, std::string_view name, double value) {
    std::ostringstream o;
    o << " --" << name << ' ' << value;
    s.Text += o.str();
}

Setting WithProjection(ProjectionKind p) {
    Setting s;
    s.Values.Projection = p;
    for (const ProjectionWord& w : kProjectionWords)
        if (w.Kind == p) s.Text = "--projection " + std::string(w.Word);
    return s;
}

// Every control alone at both ends and two inner values, under every projection;
// then combinations of all of them with every switch.
std::vector<Setting> SweepSettings() {
    std::vector<Setting> settings;
    for (ProjectionKind p : kProjections)
        for (const CorrectionField* c : Controls())
            for (double t : {0.0, 0.27, 0.81, 1.0}) {
                double value = c->Low + t * (c->High - c->Low);
                if (c->Kind == FieldKind::Whole) value = std::round(value);
                Setting s = WithProjection(p);
                SetFieldValue(*c, s.Values, value);
                Describe(s, c->Key, value);
                settings.push_back(s);
            }
    std::mt19937 random(20261215);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    for (int i = 0; i < 240; ++i) {
        Setting s = WithProjection(kProjections[random() % 4]);
        for (const CorrectionField* c : Controls()) {
            // Half the controls stay at rest, so that the plain cases the wide paths take turn up too.
            if (c->Key != "lens" && random() % 2) continue;
            double value = uniform(c->Low, c->High);
            value = c->Kind == FieldKind::Whole ? std::round(value) : std::round(value * 10) / 10;
            SetFieldValue(*c, s.Values, value);
            Describe(s, c->Key, value);
        }
        s.Values.Linear = random() % 2;
        s.Values.FitCorners = random() % 2;
        s.Text += std::string(" --linear ") + (s.Values.Linear ? "on" : "off") + " --fit-corners " +
                  (s.Values.FitCorners ? "on" : "off");
        settings.push_back(s);
    }
    return settings;
}

struct QuickPathSweep : testing::EngineFixture {
    // The lens, its default camera and a focal length it offers, as choosing them in the window does.
    void Choose(const Corrections& chosen) {
        Corrections v = chosen;
        LensModel lens;
        StartEngine(lens, v);
        SelectLens(lens, v.LensPosition + 1, v);
        FillCameraTable(lens);
        const LensProfile& profile = lens.LensTable[v.LensPosition + 1];
        v.CameraPosition = profile.DefaultCamera;
        if (profile.LensType == kLensTypeZoomFisheye)
            v.FocalLength = std::clamp(v.FocalLength, profile.FocalMin, profile.FocalMax);
        values = v;
    }

    RenderResult Preview(const ImageBuffer& photo, RenderMode mode, bool exact, std::vector<std::uint8_t>& pixels,
                         ImageBuffer& target) {
        int w = 0, h = 0;
        PreviewDimensions(photo.Width, photo.Height, 200, w, h);
        pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
        target = {pixels.data(), w, h, 3, w * 3};
        RenderRequest r;
        r.Mode = mode;
        r.Source = photo;
        r.Target = target;
        r.PreviewSize = 200;
        r.Exact = exact;
        return testing::RenderWith(values, r);
    }

    // A part of the result away from the middle, as the 1:1 view shows one.
    static CropRect Part(const ImageBuffer& photo) {
        return {photo.Width / 3, photo.Height / 3, photo.Width / 3 + 64, photo.Height / 3 + 40};
    }

    // The full-size result over a cross through the middle, two corners and the
    // 1:1 view's part: whole rows and columns of a photo big enough for the curve
    // table's errors to show, at a fraction of its pixels.
    ImageBuffer FullSize(const ImageBuffer& photo, bool exact, std::vector<std::uint8_t>& pixels, int bytes = 3) {
        pixels.assign(static_cast<std::size_t>(photo.Width) * photo.Height * bytes, 0);
        const ImageBuffer target{pixels.data(), photo.Width, photo.Height, bytes, photo.Width * bytes};
        const int W = photo.Width, H = photo.Height;
        for (const CropRect& area : {CropRect{0, H / 2 - 12, W, H / 2 + 12}, CropRect{W / 2 - 12, 0, W / 2 + 12, H},
                                     CropRect{0, 0, 48, 48}, CropRect{W - 48, H - 48, W, H}, Part(photo)}) {
            ImageBandSink sink(target, area);
            RenderRequest r;
            r.Mode = RenderMode::FullSize;
            r.Source = photo;
            r.Bands = &sink;
            r.BandArea = area;
            r.Exact = exact;
            if (!testing::RenderWith(values, r).Completed) ADD_FAILURE() << "full-size render stopped";
        }
        return target;
    }
};

TEST_F(QuickPathSweep, EveryControlOverItsRangeStaysWithinALevelOfTheExactPass) {
    const std::vector<Setting> settings = SweepSettings();
    const TestImage photos[] = {TexturedPhoto(960, 640, 3), TexturedPhoto(960, 640, 6)};
    std::vector<std::string> failures;
    int failedSettings = 0;
    for (const Setting& s : settings)
        for (const TestImage& photo : photos) {
            Choose(s.Values);
            const std::size_t failuresBefore = failures.size();
            const std::string where = s.Text + (photo.buffer.BytesPerPixel == 6 ? " (16-bit photo)" : "");
            auto check = [&](const char* pass, const Difference& d, bool positionsOnly) {
                // Nearest-neighbour previews may pick the neighbour where a position
                // lies on a pixel's border; the share of such pixels is what counts there.
                if ((!positionsOnly && d.largest > 1) || d.differing > 0.05) {
                    std::ostringstream o;
                    o << pass << ": " << where << ": largest difference " << d.largest << ", " << 100 * d.differing
                      << " % of pixels differ";
                    failures.push_back(o.str());
                }
            };

            std::vector<std::uint8_t> exactPixels, quickPixels;
            const ImageBuffer exact = FullSize(photo.buffer, true, exactPixels);
            const ImageBuffer quick = FullSize(photo.buffer, false, quickPixels);
            check("full size", Compare(exact, quick), false);
            // 16-bit output reads only the curve from the table: on average within an eighth
            // of a level, and nowhere more than a quarter of an 8-bit level off, on edges as
            // steep as one pixel from dark to light.
            std::vector<std::uint8_t> exact16Pixels, quick16Pixels;
            const Difference d16 = Compare(FullSize(photo.buffer, true, exact16Pixels, 6),
                                           FullSize(photo.buffer, false, quick16Pixels, 6));
            if (d16.mean > 0.125 || d16.largest > 64) {
                std::ostringstream o;
                o << "16-bit full size: " << where << ": largest difference " << d16.largest << ", mean " << d16.mean;
                failures.push_back(o.str());
            }

            // The 1:1 view renders a part of the same result on its own.
            TestImage region(64, 40, 3);
            if (!RenderRegion(PreparedLens(LensKeyFor(values, photo.buffer.Width, photo.buffer.Height)), values,
                              photo.buffer, Part(photo.buffer), region.buffer))
                ADD_FAILURE() << "stopped";
            const ImageBuffer exactPart{
                const_cast<std::uint8_t*>(exact.Pixel(Part(photo.buffer).Left, Part(photo.buffer).Top)), 64, 40, 3,
                exact.Pitch};
            check("1:1 view", Compare(exactPart, region.buffer), false);

            for (RenderMode mode : {RenderMode::Preview, RenderMode::QuickPass}) {
                std::vector<std::uint8_t> a, b;
                ImageBuffer exactPreview, quickPreview;
                values.NearestPreview = mode == RenderMode::QuickPass;
                const RenderResult e = Preview(photo.buffer, mode, true, a, exactPreview);
                const RenderResult q = Preview(photo.buffer, mode, false, b, quickPreview);
                const char* name = mode == RenderMode::Preview ? "preview" : "quick preview";
                check(name, Compare(exactPreview, quickPreview), mode == RenderMode::QuickPass);
                const CoveredArea& ce = e.Covered;
                const CoveredArea& cq = q.Covered;
                if (std::fabs(ce.Left - cq.Left) > 1 || std::fabs(ce.Right - cq.Right) > 1 ||
                    std::fabs(ce.Top - cq.Top) > 1 || std::fabs(ce.Bottom - cq.Bottom) > 1)
                    failures.push_back(std::string(name) + " covered area: " + where);
            }
            failedSettings += failures.size() > failuresBefore;
        }
    std::string report;
    for (std::size_t i = 0; i < failures.size() && i < 40; ++i) report += "\n  " + failures[i];
    EXPECT_TRUE(failures.empty()) << failedSettings << " of " << 2 * settings.size()
                                  << " settings and depths fail:" << report;
}

}  // namespace
}  // namespace kelvaro
