/*
 * Checks the tables the engine builds at start and how selection reads them. The fixture starts
 * the engine with two recording choice lists, so the lens and camera names shown can be inspected.
 * ChooseLens selects a profile and then refills the camera list. The cases cover the zoom tables,
 * profiles that share data, the camera list for each lens, camera width lookup, FieldScale, and
 * the half angles derived from focal length and centre-edge settings. Lens profiles and camera
 * rows are numbered from 1, while list positions count from 0.
 */
#include <gtest/gtest.h>

#include "engine/EngineSetup.h"
#include "engine/LensPreparation.h"
#include "support/RecordingChoiceList.h"

namespace kelvaro {
namespace {

using testing::RecordingChoiceList;

struct StartedEngine : ::testing::Test {
    LensModel lens;
    Corrections values;
    RecordingChoiceList lenses;
    RecordingChoiceList cameras;
    void SetUp() override { StartEngine(lens, values, &lenses, &cameras); }

    void ChooseLens(int number) {
        // SelectLens alone does not touch the camera list, so FillCameraTable must follow it, as a
        // caller would do.
        SelectLens(lens, number, values);
        FillCameraTable(lens, &cameras);
    }
};

TEST_F(StartedEngine, LensListShowsTheTableInOrder) {
    ASSERT_EQ(lenses.items.size(), 23u);
    EXPECT_EQ(lenses.items.front(), "Default full-frame (diagonal) fisheye");
    EXPECT_EQ(lenses.items[1], "Default circular fisheye ");  // the trailing space is part of the name
    EXPECT_EQ(lenses.items.back(), "Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
    // List position 0 is profile 1: positions run one below the profile numbers.
    EXPECT_EQ(lenses.selected, 0);
    EXPECT_EQ(lens.LensIndex, 1);
    EXPECT_EQ(lens.CameraIndex, 0);
    // The default generic lens with warp 0 scales by exactly 1, whatever the image size.
    EXPECT_FLOAT_EQ(FieldScale(lens, 6000, 4000, values.Warp), 1.0f);
}

TEST_F(StartedEngine, ZoomTablesHoldOnlyTenToSeventeen) {
    // Index f is a focal length in mm from 1 to 100; only 10 to 17 carry data, and every other
    // entry stays zero.
    for (int f = 1; f <= 100; ++f) {
        if (f >= 10 && f <= 17) {
            EXPECT_GT(lens.ZoomCircleTable[f], 0.0f) << f;
        } else {
            EXPECT_EQ(lens.ZoomCircleTable[f], 0.0f) << f;
            EXPECT_EQ(lens.ZoomAngleTable[f], 0.0f) << f;
        }
    }
    EXPECT_EQ(lens.ZoomCircleTable[17], 1491.0f);
    EXPECT_EQ(lens.ZoomAngleTable[13], 57.0f);
}

TEST_F(StartedEngine, ProfilesThatShareDataAreIdenticalButForTheirNames) {
    // Each pair shares every curve and camera field but has its own name.
    const std::pair<int, int> twins[] = {{4, 12}, {4, 15}, {10, 23}, {11, 18}, {13, 16}, {14, 17}, {2, 20}};
    for (auto [a, b] : twins) {
        const LensProfile& p = lens.LensTable[a];
        const LensProfile& q = lens.LensTable[b];
        EXPECT_NE(p.Name, q.Name);
        EXPECT_EQ(p.CurvePointCount, q.CurvePointCount) << a << " " << b;
        EXPECT_EQ(p.CurveIdeal, q.CurveIdeal) << a << " " << b;
        EXPECT_EQ(p.CurveFisheye, q.CurveFisheye) << a << " " << b;
        EXPECT_EQ(p.AtanSplit1, q.AtanSplit1);
        EXPECT_EQ(p.ReferenceHalfWidth, q.ReferenceHalfWidth);
        EXPECT_EQ(p.DefaultCamera, q.DefaultCamera);
        EXPECT_EQ(p.AtanCoeffs[2].K, q.AtanCoeffs[2].K);
    }
    // Profile 19 shares profile 1's points but not its segments.
    EXPECT_EQ(lens.LensTable[1].CurveIdeal, lens.LensTable[19].CurveIdeal);
    EXPECT_NE(lens.LensTable[1].AtanCoeffs[1].K, lens.LensTable[19].AtanCoeffs[1].K);
}

struct CameraListCase {
    int lensNumber;
    size_t items;
    bool enabled;
    int selected;
    const char* shown;
};

TEST_F(StartedEngine, CameraListFollowsTheLens) {
    const CameraListCase cases[] = {
        {1, 1, false, 0, "--- Any camera ---"},
        {2, 1, false, 0, "--- Any camera ---"},
        {3, 119, true, 0, "Default FX camera (24mmx36mm)"},
        {5, 119, true, 2, "Default DX camera - Nikon, Pentax, Sony"},
        {9, 119, true, 3, "4/3 and micro 4/3 camera"},
        {16, 119, true, 2, "Default DX camera - Nikon, Pentax, Sony"},
    };
    for (const auto& c : cases) {
        ChooseLens(c.lensNumber);
        ASSERT_EQ(cameras.items.size(), c.items) << c.lensNumber;
        EXPECT_EQ(cameras.enabled, c.enabled) << c.lensNumber;
        EXPECT_EQ(cameras.selected, c.selected) << c.lensNumber;
        EXPECT_EQ(lens.CameraIndex, c.selected) << c.lensNumber;
        EXPECT_EQ(cameras.items[c.selected], c.shown) << c.lensNumber;
    }
    // Position 118 in the list is camera row 118, because position 0 is the any-camera entry.
    EXPECT_EQ(cameras.items[118], "Sony Alpha QX1");
}

TEST_F(StartedEngine, CameraTableRowsAndTheirExtras) {
    EXPECT_EQ(lens.CameraTable[1].SensorWidth, 2230);
    EXPECT_EQ(lens.CameraTable[118].SensorWidth, 2320);
    EXPECT_EQ(lens.CameraTable[119].Name, "");
    EXPECT_EQ(lens.CameraTable[47].Width1x1, 1300);
    EXPECT_EQ(lens.CameraTable[74].Name, "Panasonic Lumix DMC-GH1");
    EXPECT_EQ(lens.CameraTable[74].Width16x9, 1889);
    // Resolutions is a list of "WxH:width," entries; row 63 has the same list as row 62.
    EXPECT_EQ(lens.CameraTable[56].Resolutions.substr(0, 15), "6144x4080:2997,");
    EXPECT_EQ(lens.CameraTable[63].Resolutions, lens.CameraTable[62].Resolutions);
}

struct WidthCase {
    int camera;
    int width;
    int height;
    int expected;
};

TEST_F(StartedEngine, CameraWidthPrefersResolutionThenShapeThenSensor) {
    const WidthCase cases[] = {
        {56, 4800, 3200, 2341},  // listed resolution
        {56, 3200, 4800, 2341},  // portrait is looked up long side first
        {56, 7360, 4912, 3590},  // not listed: sensor width
        {56, 600, 240, 2341},    // plain substring: inside "3600x2400:2341"
        {72, 4000, 4000, 1300},  // square shape width
        {72, 4000, 3000, 1730},  // no 4:3 width: sensor width
        {74, 6000, 4000, 1792},  // GH1 3:2
        {74, 4000, 3000, 1736},  // GH1 4:3
        {74, 1920, 1080, 1889},  // GH1 16:9
        {74, 3000, 3000, 1299},  // GH1 1:1
        {74, 5000, 2000, 1889},  // no band
        {1, 6000, 4000, 2230},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraWidthForImage(lens.CameraTable[c.camera], c.width, c.height), c.expected)
            << c.camera << " " << c.width << "x" << c.height;
}

struct FieldScaleCase {
    int lensNumber;
    int camera;
    int width;
    int height;
    int warp;
    double expected;
};

TEST_F(StartedEngine, FieldScaleTiesTheCurveToThePhoto) {
    const FieldScaleCase cases[] = {
        {11, 0, 6000, 4000, 0, 3600.0 / 3590},
        {11, 63, 6000, 4000, 0, 2350.0 / 3590},
        {11, 56, 4800, 3200, 0, 2341.0 / 3590},
        {11, 56, 600, 240, 0, 2341.0 / 3590},
        {1, 0, 6000, 4000, 0, 1.0},
        {1, 0, 6000, 4000, 120, 0.8},
        {1, 30, 100, 7000, -240, 1.4},  // generic lens: no camera or size matters
        {3, 0, 6000, 4000, 0, 1.0},
        {3, 1, 6000, 4000, 0, 2230.0 / 3600},
        {2, 0, 6000, 4000, 0, 3600.0 / 1876},
        {4, 72, 4000, 4000, 0, 1300.0 / 1730},
        {4, 72, 4000, 3000, 0, 1730.0 / 1730},
        {11, 63, 4000, 6000, 0, 2350.0 / 3590},  // portrait as landscape
        {11, 0, 6000, 4000, 120, 0.8 * 3600.0 / 3590},
        {11, 0, 6000, 4000, -240, 1.4 * 3600.0 / 3590},
    };
    for (const auto& c : cases) {
        SelectLens(lens, c.lensNumber, values);
        // CameraIndex is set directly, without SelectCamera, because FieldScale reads only the
        // index.
        lens.CameraIndex = c.camera;
        values.Warp = c.warp;
        EXPECT_NEAR(FieldScale(lens, c.width, c.height, values.Warp), c.expected, 1e-6)
            << "lens " << c.lensNumber << " camera " << c.camera << " warp " << c.warp;
        // Computing the scale must not change the selected lens.
        EXPECT_EQ(lens.LensIndex, c.lensNumber);
    }
}

TEST_F(StartedEngine, RectilinearAngleFollowsFocalLengthAndSensor) {
    // The numbers fit half angle = atan(SensorWidth / 200 / focal). Camera 0 at 18 mm gives
    // atan(1) = 45 degrees; camera 1 (2230) gives atan(11.15 / 18), about 31.78 degrees.
    const struct {
        int focal;
        int camera;
        double degrees;
    } cases[] = {{18, 0, 45.0}, {5, 0, 74.4759}, {1000, 0, 1.0312}, {18, 1, 31.7759}};
    ChooseLens(3);
    for (const auto& c : cases) {
        values.FocalLength = c.focal;
        SelectCamera(lens, c.camera, values);
        // The angle is recomputed after both the focal length and the camera are set, because it
        // depends on both.
        UpdateRectilinearAngle(lens, values);
        EXPECT_NEAR(lens.LensTable[3].HalfAngle, c.degrees, 1e-3) << c.focal << " mm";
    }
    // Other lenses keep their angle.
    ChooseLens(5);
    UpdateRectilinearAngle(lens, values);
    // Profile 5 keeps its table angle of 70 degrees.
    EXPECT_EQ(lens.LensTable[5].HalfAngle, 70.0f);
}

TEST_F(StartedEngine, ProjectionAnglesFollowTheBandOfTheBaseAngle) {
    const double deg = 3.14159265358979323846 / 180.0;
    struct Case {
        int focal;
        int h;
        int v;
        double angleH;
        double angleV;
    };
    // The base angles are cast to float because the lens holds them as floats; comparing in double
    // would miss by more than 1e-6.
    const double l57 = static_cast<float>(57 * deg);
    const double l60 = static_cast<float>(60 * deg);
    const Case cases[] = {
        {13, 10, 10, l57 + 10 / 40.0, l57 + 10 / 40.0},  // 0.9 < L <= 1.0
        {13, 0, -15, l57, l57 / 16},                     // negative V narrows in proportion
        {12, 10, 10, l60 + 10 / 75.0, l60 + 10 / 75.0},  // 1.0 < L <= 1.12
        {3, 0, 0, 68 * deg, 68 * deg},                   // out of range focal reads 10 mm
    };
    for (const auto& c : cases) {
        values.FocalLength = c.focal;
        values.CenterEdgesH = c.h;
        values.CenterEdgesV = c.v;
        // SelectLens derives HalfAngleH and HalfAngleV from the current values, so the values are
        // set before the call.
        SelectLens(lens, 10, values);
        EXPECT_NEAR(lens.HalfAngleH, c.angleH, 1e-6) << c.focal;
        EXPECT_NEAR(lens.HalfAngleV, c.angleV, 1e-6) << c.focal;
    }
    // L > 1.12 (profile 1, 70 degrees): +15 adds 0.15.
    values.CenterEdgesV = 15;
    SelectLens(lens, 1, values);
    EXPECT_NEAR(lens.HalfAngleV, static_cast<float>(70 * deg) + 0.15, 1e-6);
    // L <= 0.7 (rectilinear at 50 mm).
    ChooseLens(3);
    values.FocalLength = 50;
    values.CenterEdgesH = 15;
    UpdateRectilinearAngle(lens, values);
    // Selecting again after UpdateRectilinearAngle recomputes the half angles from the new table
    // angle of about 19.8 degrees, which falls in the band up to 0.7.
    SelectLens(lens, 3, values);
    const double L = static_cast<float>(lens.LensTable[3].HalfAngle * deg);
    EXPECT_NEAR(lens.HalfAngleH, L + 15 / 15.0 * 0.5 * L, 1e-6);
}

}  // namespace
}  // namespace kelvaro
