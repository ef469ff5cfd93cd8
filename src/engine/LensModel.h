#pragma once
// The lens and camera tables and the prepared curve of the chosen lens. A render
// re-prepares the curve for its own values but keeps nothing of its own here;
// the photo belongs to whoever loaded it.

#include <array>
#include <vector>

#include "lens/CameraProfile.h"
#include "lens/CurveFit.h"
#include "lens/LensProfile.h"

namespace kelvaro {

constexpr int kCurveLookupLast = 160000;
constexpr float kCurveLookupSteps = 80000.0f;  // lookup entries per unit of ideal radius

// Tables are numbered from 1 like the lens and camera lists' numbers; element 0 is unused.
struct LensModel {
    LensModel();
    LensModel(const LensModel&) = delete;
    LensModel& operator=(const LensModel&) = delete;

    // Tables.
    std::array<LensProfile, 31> LensTable{};
    std::array<float, 101> ZoomCircleTable{};  // by focal length in mm
    std::array<float, 101> ZoomAngleTable{};   // degrees
    std::array<CameraProfile, 201> CameraTable{};

    // The chosen lens's curve.
    std::array<float, 101> CurveIdeal{};
    std::array<float, 101> CurveFisheye{};
    CurveCoefficients CurveCoeffForward{};
    CurveCoefficients CurveCoeffInverse{};
    std::array<AtanSegment, 4> AtanCoeffs{};
    int AtanSplit1 = 0;
    int AtanSplit2 = 0;
    std::vector<float> CurveLookup;  // 0..160000, point-based curves only

    // Scalars of the chosen lens.
    int LensType = 0;
    int CurveKind = 0;
    float LensStretch = 0.0f;
    float HalfAngleH = 0.0f;  // radians
    float HalfAngleV = 0.0f;
    int FocalMin = 0;
    int FocalMax = 0;
    int CurvePointCount = 0;
    int CurveDegree = 0;
    int LensIndex = 0;    // lens number, from 1
    int CameraIndex = 0;  // camera list position
};

// Rotations are held in hundredths of a degree; half to even like every rounding here.
int RotationHundredths(double degrees);

}  // namespace kelvaro
