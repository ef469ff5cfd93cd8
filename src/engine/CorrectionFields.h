#pragma once
// Every field of the correction snapshot once: its key, the window's caption, the range
// a value is given in, its decimals and box step, and the member it lives in. The
// parameter signature, the preset files, kelvaro-cli's options and help, and the
// window's correction rows all take their fields from this table, so a field or a range
// changes in one place for all of them.
//
// The table runs in the window's order (top bar, then the right column from the top),
// which is also the order the preset files list each kind of field in. The signature
// keeps an order of its own (ParameterSignature.cpp).

#include <string>
#include <string_view>

#include "engine/Corrections.h"
#include "lens/CameraTableData.h"
#include "lens/LensTableData.h"

namespace kelvaro {

enum class FieldKind {
    Real,        // a double, shown with Decimals decimals
    Whole,       // an int
    Flag,        // a bool: on or off
    Projection,  // one of kProjectionWords
};

struct CorrectionField {
    std::string_view Key;      // the preset key; kelvaro-cli's option is "--" + Key where it has one
    std::string_view Caption;  // the window's caption; empty where the window shows none
    FieldKind Kind = FieldKind::Whole;
    // The range a box, a preset and kelvaro-cli take the value in, as users count it.
    double Low = 0;
    double High = 0;
    int Decimals = 0;
    double Step = 1;  // one arrow click of the field's box
    double Corrections::*RealMember = nullptr;
    int Corrections::*WholeMember = nullptr;
    bool Corrections::*FlagMember = nullptr;
    ProjectionKind Corrections::*ProjectionMember = nullptr;
    // Added to the member where users see the value: the lens list's position 0 is lens 1.
    int CountsFrom = 0;
    bool OnCommandLine = true;  // kelvaro-cli takes it as an option
    bool InSignature = true;    // part of what the picture is; the preview's sampling is not
    // The first preset format that holds it; older presets read it as off.
    int SincePresetFormat = 1;

    constexpr bool Numeric() const { return Kind == FieldKind::Real || Kind == FieldKind::Whole; }

    // The variations a row of the table states after its kind.
    constexpr CorrectionField CountedFromOne() const {
        CorrectionField f = *this;
        f.CountsFrom = 1;
        return f;
    }
    constexpr CorrectionField WindowAndPresetsOnly() const {
        CorrectionField f = *this;
        f.OnCommandLine = false;
        return f;
    }
    constexpr CorrectionField OutsideSignature() const {
        CorrectionField f = *this;
        f.InSignature = false;
        return f;
    }
    constexpr CorrectionField SincePreset(int format) const {
        CorrectionField f = *this;
        f.SincePresetFormat = format;
        return f;
    }
};

// A value with two decimals, from -limit to limit.
constexpr CorrectionField RealField(std::string_view key, std::string_view caption, double Corrections::*member,
                                    double limit, double step) {
    CorrectionField f{key, caption, FieldKind::Real, -limit, limit, 2, step};
    f.RealMember = member;
    return f;
}

constexpr CorrectionField WholeField(std::string_view key, std::string_view caption, int Corrections::*member,
                                     double low, double high) {
    CorrectionField f{key, caption, FieldKind::Whole, low, high};
    f.WholeMember = member;
    return f;
}

constexpr CorrectionField FlagField(std::string_view key, std::string_view caption, bool Corrections::*member) {
    CorrectionField f{key, caption, FieldKind::Flag, 0, 1};
    f.FlagMember = member;
    return f;
}

constexpr CorrectionField ProjectionField(std::string_view key, ProjectionKind Corrections::*member) {
    CorrectionField f{key, {}, FieldKind::Projection};
    f.ProjectionMember = member;
    return f;
}

// The projections as presets and kelvaro-cli name them, in the order their messages list them.
struct ProjectionWord {
    std::string_view Word;
    ProjectionKind Kind;
};

inline constexpr ProjectionWord kProjectionWords[] = {
    {"no-change", ProjectionKind::NoChange},
    {"rectilinear", ProjectionKind::Rectilinear},
    {"cylindrical-v", ProjectionKind::CylindricalV},
    {"cylindrical-h", ProjectionKind::CylindricalH},
};

// "no-change, rectilinear, cylindrical-v or cylindrical-h", for help and messages.
std::string ProjectionWordList();

// clang-format off
inline constexpr CorrectionField kCorrectionFields[] = {
    // The top bar.
    WholeField("lens",             {},                 &Corrections::LensPosition,   1, kBuiltInLensCount).CountedFromOne(),
    WholeField("camera",           {},                 &Corrections::CameraPosition, 0, kBuiltInCameraCount),
    WholeField("focal",            {},                 &Corrections::FocalLength,    5, 1000),
    WholeField("warp",             "Warp",             &Corrections::Warp,           -240, 240),
    // Initial corrections.
    RealField("rotation",          "Rotation",         &Corrections::Rotation,       90, 0.05),
    RealField("perspective-v",     "Perspective V",    &Corrections::PerspectiveV,   10, 0.05),
    RealField("perspective-h",     "Perspective H",    &Corrections::PerspectiveH,   10, 0.05),
    // Projection.
    ProjectionField("projection",                      &Corrections::Projection),
    FlagField("linear",            "Linear",           &Corrections::Linear),
    FlagField("fit-corners",       "Fit corners",      &Corrections::FitCorners),
    WholeField("center-edges-v",   "Center/edges V",   &Corrections::CenterEdgesV,   -15, 15),
    WholeField("center-edges-h",   "Center/edges H",   &Corrections::CenterEdgesH,   -15, 15),
    WholeField("slim-fat",         "Slim/Fat",         &Corrections::SlimFat,        -10, 10),
    // Final corrections; all three distortion controls reach 15, its box steps by tenths.
    RealField("final-rotation",    "Rotation",         &Corrections::RotationFinal,  90, 0.05),
    RealField("distortion",        "Distortion",       &Corrections::Distortion,     15, 0.1),
    WholeField("hv",               "H/V ratio",        &Corrections::HV,             -50, 50),
    WholeField("scale",            "Scale",            &Corrections::Scale,          -80, 80),
    // Crop: kelvaro-cli has its own --crop for these.
    FlagField("auto-crop",         "Auto",             &Corrections::AutoCrop).WindowAndPresetsOnly(),
    FlagField("keep-proportions",  "Keep proportions", &Corrections::KeepProportions).WindowAndPresetsOnly(),
    FlagField("crop-inside",       "Without empty areas", &Corrections::CropInside).WindowAndPresetsOnly().SincePreset(2),
    // Move: steps of an 80th of the picture.
    WholeField("move-x",           {},                 &Corrections::ShiftX,         -60, 60),
    WholeField("move-y",           {},                 &Corrections::ShiftY,         -60, 60),
    // The options window's preview sampling.
    FlagField("nearest-preview",   {},                 &Corrections::NearestPreview).WindowAndPresetsOnly().OutsideSignature(),
};
// clang-format on

// The field with this key, found while compiling: a key the table lacks does not compile.
consteval const CorrectionField& CorrectionFieldNamed(std::string_view key) {
    for (const CorrectionField& f : kCorrectionFields)
        if (f.Key == key) return f;
    throw "no correction field has this key";
}

// A numeric field's value as users count it (the lens by its number), a flag as 0 or 1.
constexpr double FieldValue(const CorrectionField& f, const Corrections& v) {
    switch (f.Kind) {
    case FieldKind::Real: return v.*f.RealMember;
    case FieldKind::Whole: return v.*f.WholeMember + f.CountsFrom;
    case FieldKind::Flag: return v.*f.FlagMember ? 1 : 0;
    case FieldKind::Projection: break;
    }
    return 0;
}

// The other way; a whole value drops any fraction, a flag is on for anything but 0.
constexpr void SetFieldValue(const CorrectionField& f, Corrections& v, double x) {
    switch (f.Kind) {
    case FieldKind::Real: v.*f.RealMember = x; break;
    case FieldKind::Whole: v.*f.WholeMember = static_cast<int>(x) - f.CountsFrom; break;
    case FieldKind::Flag: v.*f.FlagMember = x != 0; break;
    case FieldKind::Projection: break;
    }
}

}  // namespace kelvaro
