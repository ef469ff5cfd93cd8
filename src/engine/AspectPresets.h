#pragma once
// Per-render choices for the cylindrical projections: the Panini parameters and
// the H/V and scale offsets that suit the output's proportions, and the fit
// table that brings the photo's edge onto the output's edge.

#include "engine/Corrections.h"
#include "engine/MappingSetup.h"
#include "engine/TLens.h"

namespace kelvaro {

struct AspectPresets {
    float PaniniH = 0.0f;
    float PaniniV = 0.0f;
    int hvOffset = 0;
    int scaleOffset = 0;
};

AspectPresets ChooseAspectPresets(ProjectionKind projection, int W, int H, bool fitCorners, bool linear,
                                  int lensType);

// Rebuilds lens.FitTable for a cylindrical projection (nothing for the others).
// A quick pass searches with the coarse tolerance.
void FillFitTable(TLens& lens, const MappingSetup& setup, bool quickPass);

// The bracketing walk gives up after this many steps at one position and keeps its last factor.
constexpr int kFitSearchStepLimit = 200;

}  // namespace kelvaro
