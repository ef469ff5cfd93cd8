#pragma once
// The 23 built-in lens profiles and the zoom fisheye tables, as constant data.

#include <array>

#include "lens/LensProfile.h"

namespace kelvaro {

struct LensRow {
    const char* Name;
    const float* Ideal;
    const float* Fisheye;
    int PointCount;
    int LensType;
    int CurveKind;
    float HalfAngle;
    float LensStretch;
    std::array<AtanSegment, 3> Atan;
    int AtanSplit1;
    int AtanSplit2;
    int ReferenceHalfWidth;
    int DefaultCamera;
    int FocalMin;
    int FocalMax;
};

constexpr int kBuiltInLensCount = 23;
constexpr int kLensTableSize = 30;

extern const std::array<LensRow, kBuiltInLensCount> kLensRows;

// The zoom fisheyes are tabulated per whole millimetre from 10 to 17.
constexpr int kZoomFirstFocal = 10;
constexpr int kZoomLastFocal = 17;
constexpr std::array<float, 8> kZoomCircle = {2464, 2276, 2090, 1925, 1774, 1644, 1555, 1491};
constexpr std::array<float, 8> kZoomAngle = {68, 64, 60, 57, 54, 51, 49, 47};

// The zoom tables' row for a focal length; one outside them reads as 10 mm.
constexpr int ZoomTableFocal(int focal) {
    return focal < kZoomFirstFocal || focal > kZoomLastFocal ? kZoomFirstFocal : focal;
}

}  // namespace kelvaro
