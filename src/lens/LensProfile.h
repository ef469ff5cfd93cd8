#pragma once
// One lens of the built-in table, as the engine holds it at run time.

#include <array>
#include <string>

namespace kelvaro {

// Segment j of the arctangent lens model: fisheye radius = S * atan(K * ideal radius).
struct AtanSegment {
    double K = 0.0;
    double S = 0.0;
};

// Point and segment arrays are numbered from 1 like the tables they come from;
// element 0 is never used, which keeps the curve algorithms' indices readable.
struct LensProfile {
    std::array<float, 101> CurveIdeal{};
    std::array<float, 101> CurveFisheye{};
    int CurvePointCount = 0;
    int LensType = 0;
    int CurveKind = 0;
    std::string Name;
    float LensStretch = 0.0f;
    float HalfAngle = 0.0f;  // degrees
    int FocalMin = 0;
    int FocalMax = 0;
    std::array<AtanSegment, 4> AtanCoeffs{};
    int AtanSplit1 = 0;
    int AtanSplit2 = 0;
    int ReferenceHalfWidth = 0;  // hundredths of a millimetre; 0 = not given
    int DefaultCamera = 0;       // camera list position
};

// Lens types with behaviour of their own; every other value is an ordinary fisheye.
constexpr int kLensTypeRectilinear = 0;
constexpr int kLensTypeZoomFisheye = 4;
constexpr int kLensTypeCircularFisheye = 5;

// Curve models.
constexpr int kCurvePolynomial = 1;
constexpr int kCurveLagrange = 2;
constexpr int kCurveArctangent = 3;

}  // namespace kelvaro
