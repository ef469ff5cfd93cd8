/*
 * Turns a prepared lens, the corrections and the render sizes into the MappingSetup that MapPixel
 * reads for every output pixel. BaseSetup fills the constants that follow from values and sizes
 * alone. The aspect presets then set the Panini strengths and the H/V and scale offsets, and
 * AddProjectionAngles needs those, so it runs after them. The fit table and the perspective steps
 * come last. The setup points into the lens model and into fitTable's storage, so both must
 * outlive it, and fitTable must not be resized in the meantime.
 */
#include "engine/MappingSetup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/AspectPresets.h"
#include "engine/LensCurve.h"
#include "engine/MapPixel.h"
#include "engine/Samplers.h"
#include "lens/CameraTableData.h"
#include "lens/LensTableData.h"

namespace kelvaro {

namespace {

TangentRemap MakeRemap(double value, double divisor) {
    // A value of 0 gives gain 1 and normaliser tan(pi / 4) = 1, which makes TangentFactor exactly
    // 1. A value of 10 over divisor 20 gives gain 1.5 and normaliser tan(67.5 degrees), about
    // 2.414.
    const double gain = 1.0 + value / divisor;
    return {static_cast<float>(gain), static_cast<float>(std::tan(gain * std::numbers::pi / 4.0))};
}

void Rotation(int hundredths, float& c, float& s) {
    const double radians = hundredths / 100.0 * std::numbers::pi / 180.0;
    c = static_cast<float>(std::cos(radians));
    s = static_cast<float>(std::sin(radians));
}

// With a zero angle these constants give k = 1 and o = 0, the identity, which
// is why a step at most 0.0001 away from it is skipped altogether.
PerspectiveStep MakePerspective(double control, float P, float half, int extent) {
    PerspectiveStep p;
    // A control of 2 gives 0.1 radians. The negated comparison also treats a NaN angle as no tilt.
    const float angle = static_cast<float>(control / 20.0);
    if (!(std::fabs(angle) > 0.0001f)) return p;
    p.Active = true;
    p.Angle = angle;
    p.T = std::tan(angle) * P;
    // e1 and e2 are where the edges at -half and +half move to. K and O then map the centred
    // coordinate linearly, so that +extent / 2 lands on e1 and the whole extent spans the distance
    // between e1 and e2.
    const float a1 = std::atan((p.T - half) / P);
    const float e1 = std::tan(angle - a1) * P;
    const float a2 = std::atan((half + p.T) / P);
    const float e2 = -std::tan(a2 - angle) * P;
    p.K = std::fabs((e1 - e2) / static_cast<float>(extent));
    p.O = e1 - static_cast<float>(extent) * p.K / 2.0f;
    return p;
}

// The constants that follow from the values and sizes alone.
MappingSetup BaseSetup(const LensModel& lens, const Corrections& values, const RenderSize& size, float fieldScale) {
    MappingSetup s;
    s.W = size.W;
    s.H = size.H;
    s.SourceWidth = size.SourceWidth;
    s.SourceHeight = size.SourceHeight;
    s.HalfWidth = static_cast<float>(size.W) / 2.0f;
    s.HalfHeight = static_cast<float>(size.H) / 2.0f;
    s.HalfLong = std::max(s.HalfWidth, s.HalfHeight);
    s.R0 = size.R0;
    s.F = fieldScale;
    // When F is below 1, each output pixel stands for CurveInverse(F) / F curve units instead of
    // 1.
    s.S = s.F >= 1.0f ? 1.0f : CurveInverse(lens, s.F) / s.F;
    s.Sx = static_cast<float>(size.SourceWidth) / static_cast<float>(size.W);
    s.Sy = static_cast<float>(size.SourceHeight) / static_cast<float>(size.H);
    s.Projection = values.Projection;
    s.Portrait = size.W < size.H;
    s.Linear = values.Linear;
    s.FitCorners = values.FitCorners;
    s.RotationInitial = RotationHundredths(values.Rotation);
    s.RotationFinal = RotationHundredths(values.RotationFinal);
    Rotation(s.RotationInitial, s.CosI, s.SinI);
    Rotation(s.RotationFinal, s.CosF, s.SinF);
    s.Distance = static_cast<float>(values.Distortion);
    const bool cylindrical = IsCylindrical(values.Projection);
    // The cylindrical projections skip the tangent centre/edges remap, since FiH and FiV are 0 and
    // their remaps below keep gain 1. They use CeH and CeV in their axis mappings instead.
    s.FiH = cylindrical ? 0 : values.CenterEdgesH;
    s.FiV = cylindrical ? 0 : values.CenterEdgesV;
    s.CeH = values.CenterEdgesH;
    s.CeV = values.CenterEdgesV;
    s.Fat = values.SlimFat;
    s.ShiftX = values.ShiftX;
    s.ShiftY = values.ShiftY;

    double focal = values.FocalLength;
    // With a camera chosen, the focal length becomes its full-frame equivalent, so a sensor half
    // the full-frame width doubles it.
    if (lens.CameraIndex > 0) focal = focal * kFullFrameSensorWidth / lens.CameraTable[lens.CameraIndex].SensorWidth;
    s.Stretch = FocalStretchFactor(lens, static_cast<float>(focal));

    s.LensType = lens.LensType;
    s.DistortionRemap = MakeRemap(values.Distortion, 20.0);
    s.CenterEdgesHRemap = MakeRemap(s.FiH, 30.0);
    s.CenterEdgesVRemap = MakeRemap(s.FiV, 40.0);
    const float fH = static_cast<float>(size.H);
    s.SlimFatRadiusSquared = fH * fH + s.HalfWidth * s.HalfWidth;

    s.HalfAngleH = lens.HalfAngleH;
    s.HalfAngleV = lens.HalfAngleV;
    s.Lens = &lens;
    return s;
}

// The Panini angles of the projection step, once the presets have chosen PaniniH and PaniniV.
void AddProjectionAngles(MappingSetup& s) {
    const float F = s.F;
    float alphaH = s.HalfAngleH;
    float alphaV = s.HalfAngleV;
    // Only landscape CylindricalV, landscape CylindricalH and portrait CylindricalH narrow an
    // angle. With F = 2, landscape CylindricalH divides HalfAngleV by 1.22.
    if (!s.Portrait && s.Projection == ProjectionKind::CylindricalV) alphaV = s.HalfAngleV / F;
    if (!s.Portrait && s.Projection == ProjectionKind::CylindricalH)
        alphaV = s.HalfAngleV / ((F - 1.0f) * 0.22f + 1.0f);
    if (s.Portrait && s.Projection == ProjectionKind::CylindricalH) alphaH = s.HalfAngleH / F;
    s.AxisH = {alphaH, PaniniProfile(s.PaniniH, alphaH)};
    s.AxisV = {alphaV, PaniniProfile(s.PaniniV, alphaV)};
}

}  // namespace

MappingSetup BuildMapping(const PreparedLens& prepared, const Corrections& values, const RenderSize& size,
                          bool quickPass, std::vector<float>& fitTable) {
    const LensModel& lens = prepared.Model();
    MappingSetup s = BaseSetup(lens, values, size, prepared.FieldScale());

    const AspectPresets presets =
        ChooseAspectPresets(values.Projection, size.W, size.H, values.FitCorners, values.Linear, lens.LensType);
    s.PaniniH = presets.PaniniH;
    s.PaniniV = presets.PaniniV;
    s.Hv = static_cast<float>(values.HV + presets.HvOffset);
    int scaleTotal = values.Scale + presets.ScaleOffset;
    // ScaleTotal later enters as 1 - ScaleTotal / 100, so these 8 points move a circular fisheye's
    // coordinate factor by 0.08.
    if (lens.LensType == kLensTypeCircularFisheye && values.Projection == ProjectionKind::CylindricalV) scaleTotal -= 8;
    if (lens.LensType == kLensTypeCircularFisheye && values.Projection == ProjectionKind::CylindricalH) scaleTotal += 8;
    s.ScaleTotal = static_cast<float>(scaleTotal);
    AddProjectionAngles(s);

    // Positions past the output's reach read a zero factor: one zero entry stands
    // for all of them, where a full-length table would cost a preview more in
    // clearing memory than in sampling it.
    FillFitTable(lens, s, quickPass, fitTable);
    // The zero entry is added only to a table shorter than kFitTableLast + 1 entries. FitFactor
    // sends every position past FitTableLast to that last entry.
    if (fitTable.size() <= static_cast<std::size_t>(kFitTableLast)) fitTable.push_back(0.0f);
    s.FitTable = fitTable.data();
    s.FitTableLast = static_cast<int>(fitTable.size()) - 1;

    // P depends on the width alone, even for the vertical step, so W = 1700 gives P = 400.
    s.P = static_cast<float>(s.W) * 0.23529412f;
    s.PerspectiveV = MakePerspective(values.PerspectiveV, s.P, s.HalfHeight, s.H);
    s.PerspectiveH = MakePerspective(values.PerspectiveH, s.P, s.HalfWidth, s.W);
    return s;
}

}  // namespace kelvaro
