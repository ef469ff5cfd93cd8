#include "engine/ParameterSignature.h"

#include <cmath>
#include <cstdio>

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

std::string ParameterSignature(const Corrections& v) {
    // Every field ends with a separator, so that different settings never join
    // into the same text (H/V 1 with scale 10 against H/V 11 with scale 0).
    auto flag = [](bool b) { return b ? "1;" : "0;"; };
    auto integer = [](int i) { return std::to_string(i) + ';'; };
    auto real = [](double d) { return SignatureReal(d) + ';'; };
    const ProjectionKind p = v.Projection;
    std::string s;
    s.reserve(96);
    s += real(v.Rotation);
    s += real(v.PerspectiveV);
    s += real(v.PerspectiveH);
    s += integer(v.CenterEdgesH);
    s += integer(v.CenterEdgesV);
    s += real(v.RotationFinal);
    s += integer(v.HV);
    s += integer(v.Scale);
    s += real(v.Distortion);
    s += flag(p == ProjectionKind::CylindricalV);
    s += flag(p == ProjectionKind::CylindricalH);
    s += flag(v.Linear);
    s += flag(v.FitCorners);
    s += flag(p == ProjectionKind::Rectilinear);
    s += flag(p == ProjectionKind::NoChange);
    s += flag(v.AutoCrop);
    s += flag(v.KeepProportions);
    s += integer(v.LensPosition);
    s += integer(v.CameraPosition);
    s += integer(v.FocalLength);
    s += integer(v.SlimFat);
    s += integer(v.Warp);
    s += integer(v.ShiftX);
    s += integer(v.ShiftY);
    return s;
}

std::string SavedState(const Corrections& values, const CropRect& framePart) {
    return ParameterSignature(values) + std::to_string(framePart.Left) + ';' + std::to_string(framePart.Top) + ';' +
           std::to_string(framePart.Right) + ';' + std::to_string(framePart.Bottom) + ';';
}

}  // namespace kelvaro
