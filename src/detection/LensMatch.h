#pragma once
// Which lens of the table a lens text names: the text of the EXIF LensModel tag or of
// ExifTool's LensID. The maker, the focal length (or range) and the widest aperture must
// agree, and a text that says fisheye only matches a fisheye profile. Lenses the table
// does not have, which is every ordinary lens, match nothing.

#include <optional>
#include <string>
#include <string_view>

namespace kelvaro {

struct LensTextFacts {
    std::string Maker;      // "Nikon", "Tokina", ...; empty when the text names none
    double FocalMin = 0.0;  // millimetres; 0 when the text gives none
    double FocalMax = 0.0;
    double Aperture = 0.0;  // widest f-number; 0 when the text gives none
    bool Fisheye = false;   // the text says fisheye or fish-eye
    std::string Converter;  // a converter's code, e.g. "VCL-ECF1"
};

LensTextFacts ReadLensText(std::string_view text);

// The lens number (1..kBuiltInLensCount) the text names, or nothing. cameraMaker stands in
// for a text that names no maker, as a maker's own lenses often do ("EF16-35mm f/2.8L").
std::optional<int> MatchLensText(std::string_view text, std::string_view cameraMaker);

// A lens profile made for circular pictures.
bool IsCircularProfile(int lensNumber);
// A fisheye profile made for pictures that fill the frame.
bool IsFullFrameFisheyeProfile(int lensNumber);

constexpr int kGenericFullFrameLens = 1;
constexpr int kGenericCircularLens = 2;

}  // namespace kelvaro
