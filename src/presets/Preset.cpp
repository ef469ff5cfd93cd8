/*
 * Turns a Preset into its text file and back. PresetText writes a header, the format number and
 * the name, then one line per field, driven by the correction table kCorrectionFields, the local
 * kPresetNumbers and kCrops. ParsePreset first gathers every "key = value" line into a map,
 * refusing malformed lines and repeated keys. It then takes each required key in the same grouping
 * as PresetText and validates each value against the same tables. On the first problem it returns
 * at once with a message naming the origin and the key.
 */
#include "presets/Preset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/CorrectionFields.h"

namespace kelvaro {

namespace {

// A number of the preset beside the correction's: the crop frame and the lens the preset
// is used for.
struct PresetNumber {
    const char* Key;
    // Low and High are inclusive bounds applied by NumberFits; when Whole is set, the value must
    // also have no fraction.
    double Low;
    double High;
    bool Whole;
    // Captureless lambdas convert to these plain function pointers, which keeps kPresetNumbers a
    // simple constant array.
    double (*Get)(const Preset&);
    void (*Set)(Preset&, double);
};

// Each frame edge is checked only against 0..1 here; the rule that Left is below Right and Top
// below Bottom is applied after all of them are read. use-for-lens takes the upper bound of the
// correction field keyed "lens", and 0 means no lens.
const PresetNumber kPresetNumbers[] = {
    {"frame-left", 0, 1, false, [](const Preset& p) { return p.Frame.Left; },
     [](Preset& p, double x) { p.Frame.Left = x; }},
    {"frame-top", 0, 1, false, [](const Preset& p) { return p.Frame.Top; },
     [](Preset& p, double x) { p.Frame.Top = x; }},
    {"frame-right", 0, 1, false, [](const Preset& p) { return p.Frame.Right; },
     [](Preset& p, double x) { p.Frame.Right = x; }},
    {"frame-bottom", 0, 1, false, [](const Preset& p) { return p.Frame.Bottom; },
     [](Preset& p, double x) { p.Frame.Bottom = x; }},
    {"use-for-lens", 0, CorrectionFieldNamed("lens").High, true, [](const Preset& p) -> double { return p.UseForLens; },
     [](Preset& p, double x) { p.UseForLens = static_cast<int>(x); }},
};

struct CropWord {
    std::string_view Word;
    PresetCrop Crop;
};

// Each PresetCrop value has exactly one word, so PresetText writes exactly one crop line. The
// order here also gives Choices its wording, "entire, auto or frame".
const CropWord kCrops[] = {
    {"entire", PresetCrop::Entire},
    {"auto", PresetCrop::Auto},
    {"frame", PresetCrop::Frame},
};

// Strips spaces, tabs, CR and LF from both ends, so a file with CRLF line ends reads like one with
// LF. A blank string gives an empty one.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    char buffer[64];
    // to_chars with no format or precision writes the shortest form that reads back exactly, so
    // 0.1 is written as "0.1". If it fails, the result is empty, and ParseNumber refuses that on
    // reading.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

// Joins the Word members: three entries give "entire, auto or frame", and a single entry gives
// just its word.
std::string Choices(const auto& table) {
    std::string text;
    for (size_t i = 0; i < std::size(table); ++i)
        text += (i == 0 ? "" : i + 1 == std::size(table) ? " or " : ", ") + std::string(table[i].Word);
    return text;
}

// The message refusing a number outside its range, or that is not whole where it must be.
std::string NumberRefused(std::string_view key, double low, double high, bool whole, const std::string& value) {
    // The bounds go through an ostringstream at its default six significant digits, so a 0..1
    // range reads "0 to 1".
    std::ostringstream range;
    range << low << " to " << high;
    return "the key '" + std::string(key) + "' takes " + (whole ? "a whole number" : "a number") + " from " +
           range.str() + ", not '" + value + "'";
}

bool NumberFits(const std::string& value, double low, double high, bool whole, double& x) {
    // The parse must succeed before x is tested. The whole test compares x with its floor, so "2"
    // and "2.0" pass and "2.5" fails; both range ends are allowed.
    return ParseNumber(value, x) && (!whole || x == std::floor(x)) && x >= low && x <= high;
}

}  // namespace

bool ParseNumber(const std::string& text, double& value) {
    // An empty string is refused before begin is dereferenced.
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars refuses a leading '+', so one is skipped here first.
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The check ptr == end refuses trailing text such as "1.5x" and any surrounding spaces.
    // isfinite refuses "inf" and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

Status CheckPresetName(const std::string& name) {
    if (name.empty()) return Status::Failure("a preset needs a name");
    // The limit counts bytes, so a name written in a multi-byte encoding reaches it with fewer
    // characters.
    if (name.size() > 100) return Status::Failure("the preset name is longer than 100 bytes");
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return Status::Failure("the preset name '" + name + "' may not hold '/' or '\\'");
    if (name.find("..") != std::string::npos)
        return Status::Failure("the preset name '" + name + "' may not hold '..'");
    if (name.front() == '.') return Status::Failure("the preset name '" + name + "' may not begin with '.'");
    // Reading the name as unsigned char lets bytes of 0x80 and above, as UTF-8 produces, pass;
    // only 0x00 to 0x1F and 0x7F are refused.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return Status::Failure("the preset name may not hold control characters");
    return Status::Success();
}

// The correction's fields in the table's order, a kind at a time: the projection, the
// crop choice, the flags, the numbers, then the preset's own numbers.
std::string PresetText(const Preset& preset) {
    const Corrections& v = preset.Values;
    std::ostringstream out;
    out << "# Kelvaro preset\n";
    out << "format = " << kPresetFormat << "\n";
    // The name is written as it stands; one holding a newline would split its line, and
    // ParsePreset's name check refuses such a name on reading.
    out << "name = " << preset.Name << "\n";
    for (const CorrectionField& f : kCorrectionFields)
        if (f.Kind == FieldKind::Projection)
            for (const auto& [word, kind] : kProjectionWords)
                if (kind == v.*f.ProjectionMember) out << f.Key << " = " << word << "\n";
    for (const auto& [word, crop] : kCrops)
        if (crop == preset.Crop) out << "crop = " << word << "\n";
    for (const CorrectionField& f : kCorrectionFields)
        if (f.Kind == FieldKind::Flag) out << f.Key << " = " << (v.*f.FlagMember ? "on" : "off") << "\n";
    for (const CorrectionField& f : kCorrectionFields)
        if (f.Numeric()) out << f.Key << " = " << NumberText(FieldValue(f, v)) << "\n";
    for (const PresetNumber& number : kPresetNumbers)
        out << number.Key << " = " << NumberText(number.Get(preset)) << "\n";
    return out.str();
}

PresetRead ParsePreset(const std::string& text, const std::string& origin) {
    PresetRead read;
    Preset& p = read.Value;
    // The returned PresetRead holds whatever Value was filled before the failure, so callers must
    // check Ok() before using it.
    auto fail = [&](const std::string& why) {
        read.Error = origin + ": " + why;
        return read;
    };
    if (Trim(text).empty()) return fail("the file is empty");
    // After the blank-file test the text is not empty, so back() is valid here. A file that does
    // not end in a newline is refused whole.
    if (text.back() != '\n') return fail("the last line is cut off (the file is truncated)");

    // The transparent comparator std::less<> lets take() look keys up by string_view without
    // building a std::string.
    std::map<std::string, std::string, std::less<>> values;
    std::istringstream lines(text);
    std::string line;
    // The count includes blank and comment lines, so the line number in a message matches the file
    // as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // The split is at the first '=', so a value may itself hold '='. A line "= x" stores the
        // empty key, which no lookup asks for.
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) return fail("line " + std::to_string(number) + " is not 'key = value'");
        const std::string key = Trim(trimmed.substr(0, equals));
        // Repeats are refused for every key, including keys no table asks for.
        if (values.count(key)) return fail("the key '" + key + "' is given twice");
        values[key] = Trim(trimmed.substr(equals + 1));
    }

    auto take = [&](std::string_view key, std::string& value) {
        const auto it = values.find(key);
        if (it == values.end()) return false;
        value = it->second;
        return true;
    };
    std::string value;
    if (!take("format", value)) return fail("the key 'format' is missing (not a Kelvaro preset?)");
    double format = 0;
    // The format must be a whole number of at least 1. A file whose format is above kPresetFormat,
    // currently 2, is refused below.
    if (!ParseNumber(value, format) || format != std::floor(format) || format < 1)
        return fail("the key 'format' takes a whole number from 1, not '" + value + "'");
    if (format > kPresetFormat)
        return fail("the key 'format' is " + value + ", newer than this version reads (" +
                    std::to_string(kPresetFormat) + ")");

    if (!take("name", p.Name)) return fail("the key 'name' is missing");
    // The name is read back under the same rules as on save, so a loaded name can serve as a file
    // name again.
    if (const Status named = CheckPresetName(p.Name); !named.Ok()) return fail("the key 'name': " + named.Error);

    auto missing = [&](std::string_view key) { return fail("the key '" + std::string(key) + "' is missing"); };
    for (const CorrectionField& f : kCorrectionFields) {
        if (f.Kind != FieldKind::Projection) continue;
        if (!take(f.Key, value)) return missing(f.Key);
        bool found = false;
        for (const auto& [word, kind] : kProjectionWords)
            if (value == word) p.Values.*f.ProjectionMember = kind, found = true;
        if (!found)
            return fail("the key '" + std::string(f.Key) + "' takes " + ProjectionWordList() + ", not '" + value + "'");
    }

    if (!take("crop", value)) return missing("crop");
    bool found = false;
    for (const auto& [word, crop] : kCrops)
        if (value == word) p.Crop = crop, found = true;
    if (!found) return fail("the key 'crop' takes " + Choices(kCrops) + ", not '" + value + "'");

    for (const CorrectionField& f : kCorrectionFields) {
        if (f.Kind != FieldKind::Flag) continue;
        if (!take(f.Key, value)) {
            // A preset older than the flag made its results without it.
            if (format < f.SincePresetFormat) {
                p.Values.*f.FlagMember = false;
                continue;
            }
            return missing(f.Key);
        }
        if (value != "on" && value != "off")
            return fail("the key '" + std::string(f.Key) + "' takes on or off, not '" + value + "'");
        p.Values.*f.FlagMember = value == "on";
    }

    for (const CorrectionField& f : kCorrectionFields) {
        if (!f.Numeric()) continue;
        if (!take(f.Key, value)) return missing(f.Key);
        const bool whole = f.Kind == FieldKind::Whole;
        double x = 0;
        // Bounds come from the field's table entry; a FieldKind::Whole field also refuses a value
        // with a fraction.
        if (!NumberFits(value, f.Low, f.High, whole, x)) return fail(NumberRefused(f.Key, f.Low, f.High, whole, value));
        SetFieldValue(f, p.Values, x);
    }
    for (const PresetNumber& number : kPresetNumbers) {
        if (!take(number.Key, value)) return missing(number.Key);
        double x = 0;
        if (!NumberFits(value, number.Low, number.High, number.Whole, x))
            return fail(NumberRefused(number.Key, number.Low, number.High, number.Whole, value));
        number.Set(p, x);
    }
    // Equal edges are refused too: frame-left 0.5 with frame-right 0.5 fails. The test runs only
    // after all four edges are read, so the keys may appear in any order.
    if (p.Frame.Left >= p.Frame.Right) return fail("the key 'frame-right' must be greater than 'frame-left'");
    if (p.Frame.Top >= p.Frame.Bottom) return fail("the key 'frame-bottom' must be greater than 'frame-top'");
    // On success Error is empty, and keys no table asked for are left in the map unused.
    return read;
}

}  // namespace kelvaro
