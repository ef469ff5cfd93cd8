#include "detection/CameraMatch.h"

#include <cctype>

#include "detection/MakerNames.h"
#include "lens/CameraTableData.h"

namespace kelvaro {

namespace {

using Words = std::vector<std::string>;

// Series and brand words that some texts carry and others leave out: "Canon EOS 400D
// DIGITAL" is the table's "400D", Sony's "ILCE-7" its "Alpha 7", Panasonic's "DMC-GH1" its "GH1".
bool IsNoiseWord(const std::string& word) {
    static const char* const kNoise[] = {"EOS",  "DIGITAL", "FINEPIX", "LUMIX", "ALPHA",       "DSLR", "ILCE",
                                         "ILCA", "DMC",     "DC",      "SLT",   "CORPORATION", "CORP"};
    for (const char* noise : kNoise)
        if (word == noise) return true;
    return !MakerOfWord(word).empty() && word != "OM";
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Sony's model codes and the table's names differ in shape: "DSLR-A850" is "Alpha A850",
// "ILCE-6000" "Alpha a6000", "ILCE-7RM2" "Alpha 7R II", "SLT-A77V" "SLT-A77".
std::string SonyWord(std::string word) {
    if (word.size() >= 2 && word[0] == 'A' && IsDigit(word[1])) word.erase(0, 1);
    if (word.size() >= 2 && word.back() == 'V' && IsDigit(word[word.size() - 2])) word.pop_back();
    if (word.size() >= 3 && word[word.size() - 2] == 'M' && IsDigit(word.back())) {
        const int generation = word.back() - '0';
        word.resize(word.size() - 2);
        if (generation >= 2 && generation <= 5)
            word += std::string(generation == 4 ? "IV" : generation == 5 ? "V" : std::string(generation, 'I'));
    }
    return word;
}

// Upper-case letters and digits of each word, split at blanks, hyphens and commas, with
// the noise words left out.
Words BodyWords(std::string_view text, const std::string& maker) {
    Words words;
    std::string word;
    auto flush = [&] {
        if (!word.empty() && !IsNoiseWord(word)) {
            if (maker == "Sony") {
                // "II" after a Sony body is its generation, as "M2" is inside the code.
                if (word == "II" || word == "III" || word == "IV") {
                    if (!words.empty()) words.back() += word;
                    word.clear();
                    return;
                }
                word = SonyWord(word);
            }
            words.push_back(word);
        }
        word.clear();
    };
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '*') {
            if (c != '*') word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (c == ' ' || c == '-' || c == ',' || c == '_') {
            flush();
        }
    }
    flush();
    return words;
}

std::string Joined(const Words& words, std::size_t from = 0) {
    std::string s;
    for (std::size_t i = from; i < words.size(); ++i) s += words[i];
    return s;
}

// Rows that stand for a kind of camera rather than for named bodies.
bool IsGenericRow(std::string_view name) {
    return name.starts_with("Default ") || name.starts_with("4/3 and micro") || name.starts_with("FX camera in") ||
           name.starts_with("Medium format");
}

int RowNamed(std::string_view name) {
    for (int k = 0; k < kBuiltInCameraCount; ++k)
        if (name == kCameraRows[k].Name) return k + 1;
    return -1;
}

// "Nikon 1 (J, V, S and AW series)": the series word, then a letter code and a number.
bool MatchesSeriesRow(std::string_view rowText, const Words& model, const std::string& maker) {
    const auto open = rowText.find('(');
    const auto close = rowText.find(" series)");
    if (open == std::string_view::npos || close == std::string_view::npos) return false;
    const Words prefix = BodyWords(rowText.substr(0, open), maker);
    if (model.size() != prefix.size() + 1) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (model[i] != prefix[i]) return false;
    const std::string& code = model.back();
    for (const std::string& letters : BodyWords(rowText.substr(open + 1, close - open - 1), maker)) {
        if (letters == "AND") continue;
        if (code.size() > letters.size() && code.starts_with(letters) && IsDigit(code[letters.size()])) return true;
    }
    return false;
}

// Bodies of the Four Thirds systems, for the rows that name the whole system.
bool IsFourThirdsBody(const std::string& maker, std::string_view model) {
    const std::string upper = Upper(Trimmed(model));
    if (maker == "Olympus") return upper.starts_with("E-") || upper.starts_with("OM-") || upper.starts_with("PEN-F");
    if (maker == "Panasonic") {
        for (const char* prefix : {"DMC-G", "DC-G"})
            if (upper.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

CameraRowBodies SplitCameraRow(std::string_view rowName) {
    CameraRowBodies row;
    const std::string name = Trimmed(rowName);
    std::string rest = name;
    if (name.starts_with("Konica Minolta ")) {
        row.Maker = "Konica Minolta";
        rest = name.substr(15);
    } else if (const auto space = name.find(' '); space != std::string::npos) {
        row.Maker = NormaliseMaker(name.substr(0, space));
        rest = name.substr(space + 1);
    }
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] == '(') ++depth;
        if (i < rest.size() && rest[i] == ')') --depth;
        if (i == rest.size() || (rest[i] == ',' && depth == 0)) {
            const std::string body = Trimmed(std::string_view(rest).substr(start, i - start));
            if (!body.empty()) row.Bodies.push_back(body);
            start = i + 1;
        }
    }
    return row;
}

int CameraRowForBody(std::string_view make, std::string_view model) {
    const std::string maker = NormaliseMaker(make);
    if (maker.empty() || Trimmed(model).empty()) return 0;
    const Words modelWords = BodyWords(model, maker);
    if (modelWords.empty()) return 0;
    const std::string modelKey = Joined(modelWords);

    int systemRow = 0;
    for (int k = 1; k <= kBuiltInCameraCount; ++k) {
        const std::string_view name = kCameraRows[k - 1].Name;
        if (IsGenericRow(name)) continue;
        const CameraRowBodies row = SplitCameraRow(name);
        if (row.Maker != maker || row.Bodies.empty()) continue;
        if (name.find("4/3") != std::string_view::npos) {
            if (systemRow == 0 && IsFourThirdsBody(maker, model)) systemRow = k;
            continue;
        }
        if (name.find(" series)") != std::string_view::npos) {
            if (MatchesSeriesRow(name.substr(row.Maker.size()), modelWords, maker)) return k;
            continue;
        }
        const Words first = BodyWords(row.Bodies.front(), maker);
        for (const std::string& body : row.Bodies) {
            const Words bodyWords = BodyWords(body, maker);
            if (bodyWords.empty()) continue;
            if (Joined(bodyWords) == modelKey) return k;
            // Later bodies of a row leave out the series words of the first: "DCS Pro SLR/c, SLR/n".
            if (modelWords.size() <= bodyWords.size()) continue;
            const std::size_t series = modelWords.size() - bodyWords.size();
            if (Joined(modelWords, series) != Joined(bodyWords) || series > first.size()) continue;
            bool sameSeries = true;
            for (std::size_t i = 0; i < series; ++i) sameSeries = sameSeries && modelWords[i] == first[i];
            if (sameSeries) return k;
        }
    }
    // A body named on its own row wins over the row of its whole system ("except GH1").
    return systemRow;
}

int GenericCameraForCrop(double crop, std::string_view maker) {
    if (!(crop > 0.0)) return -1;
    if (crop >= 0.5 && crop < 0.87) return RowNamed("Medium format camera");
    if (crop >= 0.87 && crop < 1.12) return 0;
    if (crop >= 1.12 && crop < 1.4) return RowNamed("FX camera in 1.2x or 5:4 crop mode");
    if (crop >= 1.4 && crop < 1.75)
        return RowNamed(maker == "Canon" ? "Default DX camera - Canon" : "Default DX camera - Nikon, Pentax, Sony");
    if (crop >= 1.75 && crop < 2.3) return RowNamed("4/3 and micro 4/3 camera");
    return -1;
}

CameraMatch MatchCamera(const PhotoExif& exif) {
    CameraMatch match;
    if (const int row = CameraRowForBody(exif.Make, exif.Model); row > 0) {
        match.Position = row;
        match.From = CameraEvidence::Body;
        return match;
    }
    if (exif.FocalLength > 0.0 && exif.FocalLengthIn35mmFormat > 0) {
        const int generic =
            GenericCameraForCrop(exif.FocalLengthIn35mmFormat / exif.FocalLength, NormaliseMaker(exif.Make));
        if (generic >= 0) {
            match.Position = generic;
            match.From = CameraEvidence::SensorClass;
        }
    }
    return match;
}

}  // namespace kelvaro
