#include "engine/ParameterSignature.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "engine/CorrectionFields.h"

namespace kelvaro {

std::string SignatureReal(double value) {
    if (value == 0.0) return "0";
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.14e", value);  // 15 significant digits
    const double rounded = std::strtod(digits, nullptr);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    const int decimals = std::max(0, 14 - exponent);
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

namespace {

// One entry of the signature: a field, or for the projection whether it is `Is`.
struct SignaturePart {
    const CorrectionField* Field;
    ProjectionKind Is = ProjectionKind::NoChange;
};

consteval SignaturePart Part(std::string_view key) { return {&CorrectionFieldNamed(key)}; }
consteval SignaturePart ProjectionIs(ProjectionKind kind) { return {&CorrectionFieldNamed("projection"), kind}; }

// The order the texts have always had: they are compared with texts taken before, so
// it never follows the table's.
constexpr SignaturePart kSignatureParts[] = {
    Part("rotation"),
    Part("perspective-v"),
    Part("perspective-h"),
    Part("center-edges-h"),
    Part("center-edges-v"),
    Part("final-rotation"),
    Part("hv"),
    Part("scale"),
    Part("distortion"),
    ProjectionIs(ProjectionKind::CylindricalV),
    ProjectionIs(ProjectionKind::CylindricalH),
    Part("linear"),
    Part("fit-corners"),
    ProjectionIs(ProjectionKind::Rectilinear),
    ProjectionIs(ProjectionKind::NoChange),
    Part("auto-crop"),
    Part("keep-proportions"),
    Part("lens"),
    Part("camera"),
    Part("focal"),
    Part("slim-fat"),
    Part("warp"),
    Part("move-x"),
    Part("move-y"),
    Part("crop-inside"),
};

// Every field of the table that belongs to the picture is in the signature once (the
// projection once for each of its kinds), and nothing else is.
consteval bool SignatureHoldsEveryField() {
    for (const CorrectionField& f : kCorrectionFields) {
        int parts = 0;
        for (const SignaturePart& part : kSignatureParts) parts += part.Field == &f;
        const int expected = !f.InSignature                    ? 0
                             : f.Kind == FieldKind::Projection ? static_cast<int>(std::size(kProjectionWords))
                                                               : 1;
        if (parts != expected) return false;
    }
    return true;
}
static_assert(SignatureHoldsEveryField());

}  // namespace

std::string ParameterSignature(const Corrections& v) {
    // Every field ends with a separator, so that different settings never join
    // into the same text (H/V 1 with scale 10 against H/V 11 with scale 0). A lens
    // is its list position here, not the number users see.
    std::string s;
    s.reserve(96);
    for (const SignaturePart& part : kSignatureParts) {
        const CorrectionField& f = *part.Field;
        switch (f.Kind) {
        case FieldKind::Real: s += SignatureReal(v.*f.RealMember); break;
        case FieldKind::Whole: s += std::to_string(v.*f.WholeMember); break;
        case FieldKind::Flag: s += v.*f.FlagMember ? '1' : '0'; break;
        case FieldKind::Projection: s += v.*f.ProjectionMember == part.Is ? '1' : '0'; break;
        }
        s += ';';
    }
    return s;
}

std::string SavedState(const Corrections& values, const CropRect& framePart) {
    return ParameterSignature(values) + std::to_string(framePart.Left) + ';' + std::to_string(framePart.Top) + ';' +
           std::to_string(framePart.Right) + ';' + std::to_string(framePart.Bottom) + ';';
}

}  // namespace kelvaro
