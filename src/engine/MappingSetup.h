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
    float gain = 1.0f;        // 1 + v / m
    float normaliser = 1.0f;  // tan(gain * pi / 4)
};

// A Panini axis angle of the projection step and its profile value.
struct PaniniAxisAngle {
    float alpha = 0.0f;
    float profile = 1.0f;
};

// The perspective step's constants for one direction.
struct PerspectiveStep {
    bool active = false;
    float angle = 0.0f;  // radians
    float T = 0.0f;      // tan(angle) * P
    float k = 1.0f;
    float o = 0.0f;
};

struct MappingSetup {
    int W = 0, H = 0;
    int srcW = 0, srcH = 0;
    float halfW = 0, halfH = 0, halfLong = 0;
    float R0 = 0;
    float F = 1, S = 1;
    float sx = 1, sy = 1;
    ProjectionKind projection = ProjectionKind::NoChange;
    bool portrait = false;
    bool linear = false, fitCorners = false;
    int rotationInitial = 0, rotationFinal = 0;  // hundredths; 0 skips the step
    float cosI = 1, sinI = 0, cosF = 1, sinF = 0;
    float dist = 0;
    int fiH = 0, fiV = 0;  // 0 for the cylindrical projections
    int ceH = 0, ceV = 0;  // as set, for the centre/edges axis mappings
    int fat = 0;
    int shiftX = 0, shiftY = 0;
    float hv = 0;
    float scaleTotal = 0;
    float stretch = 1;
    int lensType = 0;
    float P = 0;  // perspective distance, from the width in both directions
    PerspectiveStep perspectiveV, perspectiveH;
    TangentRemap distortionRemap, centerEdgesHRemap, centerEdgesVRemap;
    float slimFatRadiusSquared = 0;  // H^2 + halfW^2

    // Engine data read while mapping; unchanged during the pixel pass.
    const LensModel* lens = nullptr;
    float paniniH = 0, paniniV = 0;
    float halfAngleH = 0, halfAngleV = 0;
    const float* fitTable = nullptr;  // fitTableLast + 1 entries
    int fitTableLast = 0;             // at most kFitTableLast; positions past it read this entry
    PaniniAxisAngle axisH, axisV;     // of the cylindrical projection step
};

// The sizes a render maps between, and the radius its curve is normalised to.
struct RenderSize {
    int W = 0, H = 0;
    int srcW = 0, srcH = 0;
    float R0 = 0;
};

// Every constant of one render's mapping, from the lens prepared for the values and
// the photo's size, the values, the sizes and whether it is a quick pass; `fitTable` receives the cylindrical fit factors (up to
// kFitTableLast + 1 entries, the last one past the output's reach zero) and must
// outlive the setup.
MappingSetup BuildMapping(const PreparedLens& prepared, const Corrections& values, const RenderSize& size, bool quickPass,
                          std::vector<float>& fitTable);

}  // namespace kelvaro
