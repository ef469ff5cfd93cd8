#pragma once
// Values of the correction fields for the tests that go through every field of the
// table: one value of each field away from its start value, so a field read or written
// in another's place shows.

#include <cmath>

#include "engine/CorrectionFields.h"

namespace kelvaro::testing {

// Inside the field's range, at its box's decimals, never its start value.
inline Corrections AwayFromStart(const CorrectionField& f, Corrections v = {}) {
    const Corrections start;
    switch (f.Kind) {
    case FieldKind::Projection:
        for (const ProjectionWord& w : kProjectionWords)
            if (w.Kind != start.*f.ProjectionMember) v.*f.ProjectionMember = w.Kind;
        break;
    case FieldKind::Flag: SetFieldValue(f, v, FieldValue(f, start) == 0); break;
    case FieldKind::Real:
    case FieldKind::Whole: {
        const double scale = std::pow(10.0, f.Decimals);
        double x = std::nearbyint((f.Low + 0.7 * (f.High - f.Low)) * scale) / scale;
        if (x == FieldValue(f, start)) x = f.High;
        SetFieldValue(f, v, x);
        break;
    }
    }
    return v;
}

// One value of every field, written out: the tests that pin the texts made of the
// values (signature, preset file) keep them whatever the table becomes.
inline Corrections PinnedValueSet() {
    Corrections v;
    v.Rotation = -12.34;
    v.PerspectiveV = 3.5;
    v.PerspectiveH = -0.01;
    v.Projection = ProjectionKind::CylindricalH;
    v.Linear = false;
    v.FitCorners = false;
    v.CenterEdgesH = -7;
    v.CenterEdgesV = 15;
    v.SlimFat = -10;
    v.RotationFinal = 89.99;
    v.Distortion = -14.5;
    v.HV = 33;
    v.Scale = -80;
    v.AutoCrop = false;
    v.KeepProportions = true;
    v.CropInside = false;
    v.LensPosition = 22;
    v.CameraPosition = 117;
    v.FocalLength = 1000;
    v.Warp = -240;
    v.ShiftX = 60;
    v.ShiftY = -3;
    v.NearestPreview = false;
    return v;
}

// Every field away from its start value at once.
inline Corrections EveryFieldAwayFromStart() {
    Corrections v;
    for (const CorrectionField& f : kCorrectionFields) v = AwayFromStart(f, v);
    return v;
}

// Whether two snapshots hold the same value of the field.
inline bool SameField(const CorrectionField& f, const Corrections& a, const Corrections& b) {
    if (f.Kind == FieldKind::Projection) return a.*f.ProjectionMember == b.*f.ProjectionMember;
    return FieldValue(f, a) == FieldValue(f, b);
}

}  // namespace kelvaro::testing
