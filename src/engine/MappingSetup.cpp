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
    const float angle = static_cast<float>(control / 20.0);
    if (!(std::fabs(angle) > 0.0001f)) return p;
    p.active = true;
    p.angle = angle;
    p.T = std::tan(angle) * P;
    const float a1 = std::atan((p.T - half) / P);
    const float e1 = std::tan(angle - a1) * P;
    const float a2 = std::atan((half + p.T) / P);
    const float e2 = -std::tan(a2 - angle) * P;
    p.k = std::fabs((e1 - e2) / static_cast<float>(extent));
    p.o = e1 - static_cast<float>(extent) * p.k / 2.0f;
    return p;
}

// The constants that follow from the values and sizes alone.
MappingSetup BaseSetup(const LensModel& lens, const Corrections& values, const RenderSize& size, float fieldScale) {
    MappingSetup s;
    s.W = size.W;
    s.H = size.H;
    s.srcW = size.srcW;
    s.srcH = size.srcH;
    s.halfW = static_cast<float>(size.W) / 2.0f;
    s.halfH = static_cast<float>(size.H) / 2.0f;
    s.halfLong = std::max(s.halfW, s.halfH);
    s.R0 = size.R0;
    s.F = fieldScale;
    s.S = s.F >= 1.0f ? 1.0f : CurveInverse(lens, s.F) / s.F;
    s.sx = static_cast<float>(size.srcW) / static_cast<float>(size.W);
    s.sy = static_cast<float>(size.srcH) / static_cast<float>(size.H);
    s.projection = values.Projection;
    s.portrait = size.W < size.H;
    s.linear = values.Linear;
    s.fitCorners = values.FitCorners;
    s.rotationInitial = RotationHundredths(values.Rotation);
    s.rotationFinal = RotationHundredths(values.RotationFinal);
    Rotation(s.rotationInitial, s.cosI, s.sinI);
    Rotation(s.rotationFinal, s.cosF, s.sinF);
    s.dist = static_cast<float>(values.Distortion);
    const bool cylindrical = IsCylindrical(values.Projection);
    s.fiH = cylindrical ? 0 : values.CenterEdgesH;
    s.fiV = cylindrical ? 0 : values.CenterEdgesV;
    s.ceH = values.CenterEdgesH;
    s.ceV = values.CenterEdgesV;
    s.fat = values.SlimFat;
    s.shiftX = values.ShiftX;
    s.shiftY = values.ShiftY;

    double focal = values.FocalLength;
    if (lens.CameraIndex > 0) focal = focal * kFullFrameSensorWidth / lens.CameraTable[lens.CameraIndex].SensorWidth;
    s.stretch = FocalStretchFactor(lens, static_cast<float>(focal));

    s.lensType = lens.LensType;
    s.distortionRemap = MakeRemap(values.Distortion, 20.0);
    s.centerEdgesHRemap = MakeRemap(s.fiH, 30.0);
    s.centerEdgesVRemap = MakeRemap(s.fiV, 40.0);
    const float fH = static_cast<float>(size.H);
    s.slimFatRadiusSquared = fH * fH + s.halfW * s.halfW;

    s.halfAngleH = lens.HalfAngleH;
    s.halfAngleV = lens.HalfAngleV;
    s.lens = &lens;
    return s;
}

// The Panini angles of the projection step, once the presets have chosen paniniH and paniniV.
void AddProjectionAngles(MappingSetup& s) {
    const float F = s.F;
    float alphaH = s.halfAngleH;
    float alphaV = s.halfAngleV;
    if (!s.portrait && s.projection == ProjectionKind::CylindricalV) alphaV = s.halfAngleV / F;
    if (!s.portrait && s.projection == ProjectionKind::CylindricalH)
        alphaV = s.halfAngleV / ((F - 1.0f) * 0.22f + 1.0f);
    if (s.portrait && s.projection == ProjectionKind::CylindricalH) alphaH = s.halfAngleH / F;
    s.axisH = {alphaH, PaniniProfile(s.paniniH, alphaH)};
    s.axisV = {alphaV, PaniniProfile(s.paniniV, alphaV)};
}

}  // namespace

MappingSetup BuildMapping(const PreparedLens& prepared, const Corrections& values, const RenderSize& size,
                          bool quickPass, std::vector<float>& fitTable) {
    const LensModel& lens = prepared.Model();
    MappingSetup s = BaseSetup(lens, values, size, prepared.FieldScale());

    const AspectPresets presets =
        ChooseAspectPresets(values.Projection, size.W, size.H, values.FitCorners, values.Linear, lens.LensType);
    s.paniniH = presets.PaniniH;
    s.paniniV = presets.PaniniV;
    s.hv = static_cast<float>(values.HV + presets.hvOffset);
    int scaleTotal = values.Scale + presets.scaleOffset;
    if (lens.LensType == kLensTypeCircularFisheye && values.Projection == ProjectionKind::CylindricalV) scaleTotal -= 8;
    if (lens.LensType == kLensTypeCircularFisheye && values.Projection == ProjectionKind::CylindricalH) scaleTotal += 8;
    s.scaleTotal = static_cast<float>(scaleTotal);
    AddProjectionAngles(s);

    // Positions past the output's reach read a zero factor: one zero entry stands
    // for all of them, where a full-length table would cost a preview more in
    // clearing memory than in sampling it.
    FillFitTable(lens, s, quickPass, fitTable);
    if (fitTable.size() <= static_cast<std::size_t>(kFitTableLast)) fitTable.push_back(0.0f);
    s.fitTable = fitTable.data();
    s.fitTableLast = static_cast<int>(fitTable.size()) - 1;

    s.P = static_cast<float>(s.W) * 0.23529412f;
    s.perspectiveV = MakePerspective(values.PerspectiveV, s.P, s.halfH, s.H);
    s.perspectiveH = MakePerspective(values.PerspectiveH, s.P, s.halfW, s.W);
    return s;
}

}  // namespace kelvaro
