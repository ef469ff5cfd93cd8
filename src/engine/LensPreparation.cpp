/*
 * Makes one lens of LensModel's tables current and relates its normalised curve to a photo's size.
 * SelectLens copies the profile's curve points and scalars, fits both polynomials, fills the
 * lookup table for point-based curves and sets the half angles, and SelectCamera re-runs it for
 * the current lens. UpdateRectilinearAngle writes into the lens table itself, so its result
 * reaches the half angles only at the next SelectLens. FieldScale compares the sensor width used
 * for a photo with the lens's reference width.
 */
#include "engine/LensPreparation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/LensCurve.h"
#include "lens/CameraTableData.h"
#include "lens/LensTableData.h"

namespace kelvaro {

namespace {

// Wide lenses get small steps per unit of centre/edges, narrow ones steps in
// proportion to their angle; a negative vertical value narrows proportionally.
void DeriveHalfAngles(LensModel& lens, float L, int h, int v) {
    const double l = L;
    double angleH;
    double angleV;
    // l is in radians, and larger half angles take smaller steps per unit of the value. For
    // example, l = 1.2 with h = 10 gives 1.2 + 10 / 100 = 1.3, and v = -8 gives 1.2 - 8 / 16 * 1.2
    // = 0.6.
    if (l > 1.12) {
        angleH = l + h / 100.0;
        angleV = v > 0 ? l + v / 100.0 : l + v / 16.0 * l;
    } else if (l > 1.0) {
        angleH = l + h / 75.0;
        angleV = v > 0 ? l + v / 75.0 : l + v / 16.0 * l;
    } else if (l > 0.9) {
        angleH = l + h / 40.0;
        angleV = v > 0 ? l + v / 40.0 : l + v / 16.0 * l;
    } else if (l > 0.7) {
        angleH = l + h / 30.0;
        angleV = l + v / 30.0;
    } else {
        angleH = l + h / 15.0 * 0.5 * l;
        angleV = l + v / 15.0 * 0.5 * l;
    }
    lens.HalfAngleH = static_cast<float>(angleH);
    lens.HalfAngleV = static_cast<float>(angleV);
}

}  // namespace

void SelectLens(LensModel& lens, int k, const Corrections& values) {
    const LensProfile& p = lens.LensTable[k];
    lens.CurveDegree = kCurveDegree;
    lens.LensIndex = k;
    lens.AtanCoeffs = p.AtanCoeffs;
    lens.AtanSplit1 = p.AtanSplit1;
    lens.AtanSplit2 = p.AtanSplit2;
    lens.FocalMin = p.FocalMin;
    lens.FocalMax = p.FocalMax;
    lens.CurvePointCount = p.CurvePointCount;
    lens.CurveKind = p.CurveKind;

    // Only entries 1..n are copied, so n must not exceed 100, and entries past n keep whatever an
    // earlier lens left there.
    const int n = p.CurvePointCount;
    std::copy(p.CurveIdeal.begin() + 1, p.CurveIdeal.begin() + 1 + n, lens.CurveIdeal.begin() + 1);
    std::copy(p.CurveFisheye.begin() + 1, p.CurveFisheye.begin() + 1 + n, lens.CurveFisheye.begin() + 1);

    lens.CurveCoeffForward = FitCurvePolynomial(lens.CurveIdeal.data(), lens.CurveFisheye.data(), n);
    lens.CurveCoeffInverse = FitCurvePolynomial(lens.CurveFisheye.data(), lens.CurveIdeal.data(), n);

    if (lens.CurveKind != kCurveArctangent) {
        // CurveLookup is written without resizing, so it must already hold 160001 entries. Entry i
        // is the curve at ideal radius i / 80000, so entry 40000 is at 0.5.
        float* lookup = lens.CurveLookup.data();
        for (int i = 1; i <= kCurveLookupLast; ++i) lookup[i] = CurveEvaluate(lens, static_cast<float>(i / 80000.0));
        lookup[0] = 0.0f;
    }

    lens.LensType = p.LensType;

    // A zoom fisheye's half angle follows its focal length. Other lenses use the profile's
    // HalfAngle in degrees, so 90 becomes 1.5708 radians.
    const double degrees =
        lens.LensType == kLensTypeZoomFisheye ? lens.ZoomAngleTable[ZoomTableFocal(values.FocalLength)] : p.HalfAngle;
    const float L = static_cast<float>(degrees / 180.0 * std::numbers::pi);
    DeriveHalfAngles(lens, L, values.CenterEdgesH, values.CenterEdgesV);

    lens.LensStretch = p.LensStretch;
}

void SelectCamera(LensModel& lens, int c, const Corrections& values) {
    lens.CameraIndex = c;
    SelectLens(lens, lens.LensIndex, values);
}

float RectilinearHalfAngle(const LensModel& lens, int camera, int focalLength) {
    const int width = camera != 0 ? lens.CameraTable[camera].SensorWidth : kFullFrameSensorWidth;
    const double f = focalLength;
    // Sensor widths are divided by 100 before they meet the focal length, so a width of 3600 at 18
    // gives atan(18 / 18) = 45 degrees.
    return static_cast<float>(std::atan((width / 100.0) / 2.0 / f) * 180.0 / std::numbers::pi);
}

void UpdateRectilinearAngle(LensModel& lens, const Corrections& values) {
    LensProfile& p = lens.LensTable[lens.LensIndex];
    if (p.LensType != kLensTypeRectilinear) return;
    p.HalfAngle = RectilinearHalfAngle(lens, lens.CameraIndex, values.FocalLength);
}

int CameraWidthForImage(const CameraProfile& camera, int width, int height) {
    const int longSide = std::max(width, height);
    const int shortSide = std::min(width, height);
    int used = camera.SensorWidth;

    const double ratio = static_cast<double>(longSide) / shortSide;
    int shapeWidth = 0;
    // The ratio is long side over short side, so it is never below 1. Photos in 3:2, 4:3, 16:9 and
    // square shapes fall in these bands, and a shape width of 0 leaves the sensor width in use.
    if (ratio > 1.49 && ratio < 1.51)
        shapeWidth = camera.Width3x2;
    else if (ratio > 1.31 && ratio < 1.35)
        shapeWidth = camera.Width4x3;
    else if (ratio > 1.75 && ratio < 1.79)
        shapeWidth = camera.Width16x9;
    else if (ratio > 0.99 && ratio < 1.01)
        shapeWidth = camera.Width1x1;
    if (shapeWidth != 0) used = shapeWidth;

    // A plain substring search, as the lists were always read: "600x240" also
    // matches inside "3600x2400".
    const std::string size = std::to_string(longSide) + "x" + std::to_string(shortSide);
    const std::string& list = camera.Resolutions;
    const auto match = list.find(size);
    if (match != std::string::npos) {
        // The width is the text between the first colon after the match and the next comma, so an
        // entry is read only when a comma follows it.
        const auto colon = list.find(':', match);
        const auto comma = colon == std::string::npos ? colon : list.find(',', colon + 1);
        if (comma != std::string::npos) used = std::atoi(list.substr(colon + 1, comma - colon - 1).c_str());
    }
    return used;
}

float FieldScale(const LensModel& lens, int width, int height, int warpValue) {
    const LensProfile& p = lens.LensTable[lens.LensIndex];
    double base = 1.0;
    if (p.ReferenceHalfWidth != 0 || p.LensType == kLensTypeRectilinear) {
        const double reference =
            p.LensType == kLensTypeRectilinear ? kFullFrameSensorWidth : 2.0 * p.ReferenceHalfWidth;
        const int sensor = lens.CameraIndex == 0
                               ? kFullFrameSensorWidth
                               : CameraWidthForImage(lens.CameraTable[lens.CameraIndex], width, height);
        base = sensor / reference;
    }
    // A warp of 60 gives 0.1, so the scale becomes 0.9 times base. Without a reference width, and
    // outside the rectilinear profile, base stays 1.
    const double warp = warpValue / 600.0;
    return static_cast<float>((1.0 - warp) * base);
}

}  // namespace kelvaro
