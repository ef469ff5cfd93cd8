#include "presets/Preset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace kelvaro {

namespace {

// A numeric key: its range, whether it holds whole numbers, and where its value lives.
struct NumberKey {
    const char* Key;
    double Low;
    double High;
    bool Whole;
    double (*Get)(const Preset&);
    void (*Set)(Preset&, double);
};

#define KELVARO_NUMBER(key, low, high, whole, field, toStored, fromStored)                    \
    NumberKey {                                                                               \
        key, low, high, whole, [](const Preset& p) -> double { return fromStored(p.field); }, \
            [](Preset& p, double x) { p.field = toStored(x); }                                \
    }

inline int ToInt(double x) { return static_cast<int>(x); }
inline double Same(double x) { return x; }
inline int LensPositionOf(double x) { return static_cast<int>(x) - 1; }
inline double LensNumberOf(int position) { return position + 1; }

// The ranges are the windows' boxes and kelvaro-cli's options.
const NumberKey kNumbers[] = {
    KELVARO_NUMBER("lens", 1, 23, true, Values.LensPosition, LensPositionOf, LensNumberOf),
    KELVARO_NUMBER("camera", 0, 118, true, Values.CameraPosition, ToInt, Same),
    KELVARO_NUMBER("focal", 5, 1000, true, Values.FocalLength, ToInt, Same),
    KELVARO_NUMBER("warp", -240, 240, true, Values.Warp, ToInt, Same),
    KELVARO_NUMBER("rotation", -90, 90, false, Values.Rotation, Same, Same),
    KELVARO_NUMBER("perspective-v", -10, 10, false, Values.PerspectiveV, Same, Same),
    KELVARO_NUMBER("perspective-h", -10, 10, false, Values.PerspectiveH, Same, Same),
    KELVARO_NUMBER("center-edges-v", -15, 15, true, Values.CenterEdgesV, ToInt, Same),
    KELVARO_NUMBER("center-edges-h", -15, 15, true, Values.CenterEdgesH, ToInt, Same),
    KELVARO_NUMBER("slim-fat", -10, 10, true, Values.SlimFat, ToInt, Same),
    KELVARO_NUMBER("final-rotation", -90, 90, false, Values.RotationFinal, Same, Same),
    KELVARO_NUMBER("distortion", -15, 15, false, Values.Distortion, Same, Same),
    KELVARO_NUMBER("hv", -50, 50, true, Values.HV, ToInt, Same),
    KELVARO_NUMBER("scale", -80, 80, true, Values.Scale, ToInt, Same),
    KELVARO_NUMBER("move-x", -60, 60, true, Values.ShiftX, ToInt, Same),
    KELVARO_NUMBER("move-y", -60, 60, true, Values.ShiftY, ToInt, Same),
    KELVARO_NUMBER("frame-left", 0, 1, false, Frame.Left, Same, Same),
    KELVARO_NUMBER("frame-top", 0, 1, false, Frame.Top, Same, Same),
    KELVARO_NUMBER("frame-right", 0, 1, false, Frame.Right, Same, Same),
    KELVARO_NUMBER("frame-bottom", 0, 1, false, Frame.Bottom, Same, Same),
    KELVARO_NUMBER("use-for-lens", 0, 23, true, UseForLens, ToInt, Same),
};
#undef KELVARO_NUMBER

struct FlagKey {
    const char* Key;
    bool& (*Field)(Preset&);
};

const FlagKey kFlags[] = {
    {"linear", [](Preset& p) -> bool& { return p.Values.Linear; }},
    {"fit-corners", [](Preset& p) -> bool& { return p.Values.FitCorners; }},
    {"auto-crop", [](Preset& p) -> bool& { return p.Values.AutoCrop; }},
    {"keep-proportions", [](Preset& p) -> bool& { return p.Values.KeepProportions; }},
    {"nearest-preview", [](Preset& p) -> bool& { return p.Values.NearestPreview; }},
};

const std::pair<const char*, ProjectionKind> kProjections[] = {
    {"no-change", ProjectionKind::NoChange},
    {"rectilinear", ProjectionKind::Rectilinear},
    {"cylindrical-v", ProjectionKind::CylindricalV},
    {"cylindrical-h", ProjectionKind::CylindricalH},
};

const std::pair<const char*, PresetCrop> kCrops[] = {
    {"entire", PresetCrop::Entire},
    {"auto", PresetCrop::Auto},
    {"frame", PresetCrop::Frame},
};

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

std::string Choices(const auto& table) {
    std::string text;
    for (size_t i = 0; i < std::size(table); ++i)
        text += (i == 0 ? "" : i + 1 == std::size(table) ? " or " : ", ") + std::string(table[i].first);
    return text;
}

}  // namespace

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

Status CheckPresetName(const std::string& name) {
    if (name.empty()) return Status::Failure("a preset needs a name");
    if (name.size() > 100) return Status::Failure("the preset name is longer than 100 bytes");
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return Status::Failure("the preset name '" + name + "' may not hold '/' or '\\'");
    if (name.find("..") != std::string::npos)
        return Status::Failure("the preset name '" + name + "' may not hold '..'");
    if (name.front() == '.') return Status::Failure("the preset name '" + name + "' may not begin with '.'");
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return Status::Failure("the preset name may not hold control characters");
    return Status::Success();
}

std::string PresetText(const Preset& preset) {
    std::ostringstream out;
    out << "# Kelvaro preset\n";
    out << "format = " << kPresetFormat << "\n";
    out << "name = " << preset.Name << "\n";
    for (const auto& [word, kind] : kProjections)
        if (kind == preset.Values.Projection) out << "projection = " << word << "\n";
    for (const auto& [word, kind] : kCrops)
        if (kind == preset.Crop) out << "crop = " << word << "\n";
    Preset copy = preset;
    for (const FlagKey& flag : kFlags) out << flag.Key << " = " << (flag.Field(copy) ? "on" : "off") << "\n";
    for (const NumberKey& number : kNumbers) out << number.Key << " = " << NumberText(number.Get(preset)) << "\n";
    return out.str();
}

PresetRead ParsePreset(const std::string& text, const std::string& origin) {
    PresetRead read;
    Preset& p = read.Value;
    auto fail = [&](const std::string& why) {
        read.Error = origin + ": " + why;
        return read;
    };
    if (Trim(text).empty()) return fail("the file is empty");
    if (text.back() != '\n') return fail("the last line is cut off (the file is truncated)");

    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) return fail("line " + std::to_string(number) + " is not 'key = value'");
        const std::string key = Trim(trimmed.substr(0, equals));
        if (values.count(key)) return fail("the key '" + key + "' is given twice");
        values[key] = Trim(trimmed.substr(equals + 1));
    }

    auto take = [&](const std::string& key, std::string& value) {
        const auto it = values.find(key);
        if (it == values.end()) return false;
        value = it->second;
        return true;
    };
    std::string value;
    if (!take("format", value)) return fail("the key 'format' is missing (not a Kelvaro preset?)");
    double format = 0;
    if (!ParseNumber(value, format) || format != std::floor(format) || format < 1)
        return fail("the key 'format' takes a whole number from 1, not '" + value + "'");
    if (format > kPresetFormat)
        return fail("the key 'format' is " + value + ", newer than this version reads (" +
                    std::to_string(kPresetFormat) + ")");

    if (!take("name", p.Name)) return fail("the key 'name' is missing");
    if (const Status named = CheckPresetName(p.Name); !named.ok()) return fail("the key 'name': " + named.error);

    if (!take("projection", value)) return fail("the key 'projection' is missing");
    bool found = false;
    for (const auto& [word, kind] : kProjections)
        if (value == word) p.Values.Projection = kind, found = true;
    if (!found) return fail("the key 'projection' takes " + Choices(kProjections) + ", not '" + value + "'");

    if (!take("crop", value)) return fail("the key 'crop' is missing");
    found = false;
    for (const auto& [word, kind] : kCrops)
        if (value == word) p.Crop = kind, found = true;
    if (!found) return fail("the key 'crop' takes " + Choices(kCrops) + ", not '" + value + "'");

    for (const FlagKey& flag : kFlags) {
        if (!take(flag.Key, value)) return fail("the key '" + std::string(flag.Key) + "' is missing");
        if (value != "on" && value != "off")
            return fail("the key '" + std::string(flag.Key) + "' takes on or off, not '" + value + "'");
        flag.Field(p) = value == "on";
    }

    for (const NumberKey& number : kNumbers) {
        const std::string key = number.Key;
        if (!take(key, value)) return fail("the key '" + key + "' is missing");
        double x = 0;
        const bool readable = ParseNumber(value, x) && (!number.Whole || x == std::floor(x));
        if (!readable || x < number.Low || x > number.High) {
            std::ostringstream range;
            range << number.Low << " to " << number.High;
            return fail("the key '" + key + "' takes " + (number.Whole ? "a whole number" : "a number") + " from " +
                        range.str() + ", not '" + value + "'");
        }
        number.Set(p, x);
    }
    if (p.Frame.Left >= p.Frame.Right) return fail("the key 'frame-right' must be greater than 'frame-left'");
    if (p.Frame.Top >= p.Frame.Bottom) return fail("the key 'frame-bottom' must be greater than 'frame-top'");
    return read;
}

}  // namespace kelvaro
