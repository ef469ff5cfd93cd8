#pragma once
// Per-render choices for the cylindrical projections: the Panini parameters and
// the H/V and scale offsets that suit the output's proportions, and the fit
// table that brings the photo's edge onto the output's edge.

#include "engine/Corrections.h"
#include "engine/MappingSetup.h"
#include "engine/LensModel.h"

namespace kelvaro {

struct AspectPresets {
    float PaniniH = 0.0f;
    float PaniniV = 0.0f;
    int hvOffset = 0;
    int scaleOffset = 0;
};

AspectPresets ChooseAspectPresets(ProjectionKind projection, int W, int H, bool fitCorners, bool linear, int lensType);

// Fills the fit table (kFitTableLast + 1 entries) for a cylindrical projection;
// the others leave it alone. A quick pass searches with the coarse tolerance.
void FillFitTable(const LensModel& lens, const MappingSetup& setup, bool quickPass, float* table);

// The bracketing walk gives up after this many steps at one position and keeps its last factor.
constexpr int kFitSearchStepLimit = 200;

}  // namespace kelvaro
