#pragma once
// The per-render inputs of the geometric mapping, with every constant that
// does not change from pixel to pixel worked out once.

#include <vector>

#include "engine/Corrections.h"
#include "engine/LensModel.h"
#include "engine/PreparedLens.h"

namespace kelvaro {

constexpr int kFitTableLast = 200000;

// The tangent remap's constants for one value v and divisor m.
struct TangentRemap {
    float Gain = 1.0f;        // 1 + v / m
    float Normaliser = 1.0f;  // tan(gain * pi / 4)
};

// A Panini axis angle of the projection step and its profile value.
struct PaniniAxisAngle {
    float Alpha = 0.0f;
    float Profile = 1.0f;
};

// The perspective step's constants for one direction.
struct PerspectiveStep {
    bool Active = false;
    float Angle = 0.0f;  // radians
    float T = 0.0f;      // tan(angle) * P
    float K = 1.0f;
    float O = 0.0f;
};

struct MappingSetup {
    int W = 0, H = 0;
    int SourceWidth = 0, SourceHeight = 0;
    float HalfWidth = 0, HalfHeight = 0, HalfLong = 0;
    float R0 = 0;
    float F = 1, S = 1;
    float Sx = 1, Sy = 1;
    ProjectionKind Projection = ProjectionKind::NoChange;
    bool Portrait = false;
    bool Linear = false, FitCorners = false;
    int RotationInitial = 0, RotationFinal = 0;  // hundredths; 0 skips the step
    float CosI = 1, SinI = 0, CosF = 1, SinF = 0;
    float Distance = 0;
    int FiH = 0, FiV = 0;  // 0 for the cylindrical projections
    int CeH = 0, CeV = 0;  // as set, for the centre/edges axis mappings
    int Fat = 0;
    int ShiftX = 0, ShiftY = 0;
    float Hv = 0;
    float ScaleTotal = 0;
    float Stretch = 1;
    int LensType = 0;
    float P = 0;  // perspective distance, from the width in both directions
    PerspectiveStep PerspectiveV, PerspectiveH;
    TangentRemap DistortionRemap, CenterEdgesHRemap, CenterEdgesVRemap;
    float SlimFatRadiusSquared = 0;  // H^2 + HalfWidth^2

    // Engine data read while mapping; unchanged during the pixel pass.
    const LensModel* Lens = nullptr;
    float PaniniH = 0, PaniniV = 0;
    float HalfAngleH = 0, HalfAngleV = 0;
    const float* FitTable = nullptr;  // FitTableLast + 1 entries
    int FitTableLast = 0;             // at most kFitTableLast; positions past it read this entry
    PaniniAxisAngle AxisH, AxisV;     // of the cylindrical projection step
};

// The sizes a render maps between, and the radius its curve is normalised to.
struct RenderSize {
    int W = 0, H = 0;
    int SourceWidth = 0, SourceHeight = 0;
    float R0 = 0;
};

// Every constant of one render's mapping, from the lens prepared for the values and
// the photo's size, the values, the sizes and whether it is a quick pass; `fitTable` receives the cylindrical fit factors (up to
// kFitTableLast + 1 entries, the last one past the output's reach zero) and must
// outlive the setup.
MappingSetup BuildMapping(const PreparedLens& prepared, const Corrections& values, const RenderSize& size, bool quickPass,
                          std::vector<float>& fitTable);

}  // namespace kelvaro
