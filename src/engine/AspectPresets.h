#pragma once
// Per-render choices for the cylindrical projections: the Panini parameters and
// the H/V and scale offsets that suit the output's proportions, and the fit
// table that brings the photo's edge onto the output's edge.

#include "engine/Corrections.h"
#include "engine/MappingSetup.h"
#include "engine/LensModel.h"

#include <vector>

namespace kelvaro {

struct AspectPresets {
    float PaniniH = 0.0f;
    float PaniniV = 0.0f;
    int HvOffset = 0;
    int ScaleOffset = 0;
};

AspectPresets ChooseAspectPresets(ProjectionKind projection, int W, int H, bool fitCorners, bool linear, int lensType);

// The fit table's entries from position 0 on, as far as the output reaches
// (at most kFitTableLast + 1), for a cylindrical projection; the others leave it
// empty. A quick pass searches with the coarse tolerance.
void FillFitTable(const LensModel& lens, const MappingSetup& setup, bool quickPass, std::vector<float>& table);

// The bracketing walk gives up after this many steps at one position and keeps its last factor.
constexpr int kFitSearchStepLimit = 200;

}  // namespace kelvaro
