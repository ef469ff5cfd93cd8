#pragma once
// A correction kept under a name: every value of the correction snapshot, the crop choice
// and the crop frame as fractions of the picture. The windows and kelvaro-cli read and
// write the same small text file, so a preset saved in one gives the same result in the
// other.
//
// The file is one "key = value" a line ("#" starts a comment), beginning with
// "format = 1". Every key of the format is required, so a truncated file is refused rather
// than half applied; keys the format does not know are ignored, so a file from a later
// version still reads. A value out of its range is refused with a message naming the key.

#include <string>

#include "engine/Corrections.h"
#include "pixels/FrameFractions.h"
#include "imageio/Status.h"

namespace kelvaro {

enum class PresetCrop { Entire, Auto, Frame };

using PresetFrame = FrameFractions;

struct Preset {
    std::string Name;
    Corrections Values;  // CameraPosition is the camera chosen, not the lens's default
    PresetCrop Crop = PresetCrop::Entire;
    PresetFrame Frame;
    int UseForLens = 0;  // lens number the windows apply it to when chosen or detected; 0: none
};

constexpr int kPresetFormat = 2;  // 2: crop-inside

struct PresetRead {
    Preset Value;
    std::string Error;  // names the file (when given) and the key; empty when fine
    bool Ok() const { return Error.empty(); }
};

// `origin` prefixes the messages (usually the file's path).
PresetRead ParsePreset(const std::string& text, const std::string& origin = "preset");
std::string PresetText(const Preset& preset);

// A name is refused when empty, longer than 100 bytes, or holding '/', '\', "..", a
// control character or a leading '.', so a name can never lead outside the presets folder.
Status CheckPresetName(const std::string& name);

}  // namespace kelvaro

#include "pixels/ImageBuffer.h"

namespace kelvaro {

// A plain decimal number as the preset files and the command line write it: an
// optional sign, digits, a fraction, an exponent; nothing around it, nothing infinite.
bool ParseNumber(const std::string& text, double& value);

}  // namespace kelvaro
