#pragma once
// The correction engine's state: lens and camera tables, the prepared curve of
// the current lens, the per-render tables, the adjustments kept as numbers and
// the pixel descriptions of a render's buffers. It owns no image.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lens/CameraProfile.h"
#include "lens/CurveFit.h"
#include "lens/LensProfile.h"

namespace kelvaro {

constexpr int kFitTableLast = 200000;
constexpr int kCurveLookupLast = 160000;
constexpr float kCurveLookupSteps = 80000.0f;  // lookup entries per unit of ideal radius

struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Tables are numbered from 1 like the lens and camera lists' numbers; element 0 is unused.
struct TLens {
    TLens();
    TLens(const TLens&) = delete;
    TLens& operator=(const TLens&) = delete;

    // Tables.
    std::array<LensProfile, 31> LensTable{};
    std::array<float, 101> ZoomCircleTable{};  // by focal length in mm
    std::array<float, 101> ZoomAngleTable{};   // degrees
    std::array<CameraProfile, 201> CameraTable{};

    // Working data of the current lens.
    std::array<float, 101> CurveIdeal{};
    std::array<float, 101> CurveFisheye{};
    CurveCoefficients CurveCoeffForward{};
    CurveCoefficients CurveCoeffInverse{};
    std::array<AtanSegment, 4> AtanCoeffs{};
    int AtanSplit1 = 0;
    int AtanSplit2 = 0;

    // Per-render and per-lens tables.
    std::vector<float> FitTable;     // 0..200000
    std::vector<float> CurveLookup;  // 0..160000

    // Scalars of the current lens.
    int LensType = 0;
    int CurveKind = 0;
    float LensStretch = 0.0f;
    float HalfAngleH = 0.0f;  // radians
    float HalfAngleV = 0.0f;
    int FocalMin = 0;
    int FocalMax = 0;
    int CurvePointCount = 0;
    int CurveDegree = 0;
    int LensIndex = 0;   // lens number, from 1
    int CameraIndex = 0; // camera list position
    float FieldScale = 0.0f;

    // Adjustments kept in the engine.
    int RotationInitial = 0;  // hundredths of a degree
    int RotationFinal = 0;
    int ShiftX = 0;
    int ShiftY = 0;
    float PaniniH = 0.0f;
    float PaniniV = 0.0f;

    // Buffers of a render.
    std::uint8_t* SourceBits = nullptr;
    int SourceBytesPerPixel = 0;
    int SourcePitch = 0;
    int SourceWidth = 0;
    int SourceHeight = 0;
    std::uint8_t* TargetBits = nullptr;
    int TargetBytesPerPixel = 0;
    int TargetPitch = 0;

    // Preview bookkeeping.
    PixelRect DisplayRect{};  // where the preview lies inside the preview control
    std::string RenderedSignature;
    std::string SavedSignature;
    bool RenderPending = false;
    std::string SourceFileName;
};

// Rotations are held in hundredths of a degree; half to even like every rounding here.
int RotationHundredths(double degrees);

}  // namespace kelvaro
