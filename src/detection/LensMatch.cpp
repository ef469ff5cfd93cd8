/*
 * Reads a lens text into facts by splitting it into words and testing each word for a maker name,
 * a focal length, an aperture or a focal-over-aperture pair. MatchLensText compares those facts
 * with facts read from every table row's name, which RowFacts parses once and caches. Only named
 * fisheye rows of the same maker and focal range can match. The aperture must also agree when both
 * sides give one, and so must the converter code. Among the rows that pass, the one sharing the
 * most words with the text wins. The two profile-kind tests read a row's type and curve directly.
 */
#include "detection/LensMatch.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "detection/MakerNames.h"
#include "lens/LensProfile.h"
#include "lens/LensTableData.h"

namespace kelvaro {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsNumberChar(char c) { return IsDigit(c) || c == '.'; }

// Space, parentheses, comma and square brackets end a word; hyphens, slashes and dots stay inside
// it. Runs of separators produce no empty words.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '(' || c == ')' || c == ',' || c == '[' || c == ']') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// "10-17" or "10.5" at the start of text; false when it does not start with a number.
bool ReadRange(std::string_view text, double& low, double& high) {
    std::size_t i = 0;
    while (i < text.size() && IsNumberChar(text[i])) ++i;
    // The text must start with a digit, so ".5" fails even though the scan counted the dot.
    if (i == 0 || !IsDigit(text[0])) return false;
    low = high = std::atof(std::string(text.substr(0, i)).c_str());
    // A range needs a hyphen followed at once by a digit: "10-17" gives 10 and 17, while "10-"
    // leaves high equal to low.
    if (i + 1 < text.size() && text[i] == '-' && IsDigit(text[i + 1])) {
        std::size_t j = i + 1;
        while (j < text.size() && IsNumberChar(text[j])) ++j;
        high = std::atof(std::string(text.substr(i + 1, j - i - 1)).c_str());
    }
    // A leading zero value such as "0" counts as no number.
    return low > 0.0;
}

// The focal length in front of an "mm" inside a word: "EF16-35mm", "M.8mm", "10.5mm".
bool ReadFocalWord(const std::string& upper, double& low, double& high) {
    // Only the first "MM" is looked at; one at position 0 has no number before it.
    const auto mm = upper.find("MM");
    if (mm == std::string::npos || mm == 0) return false;
    std::size_t start = mm;
    while (start > 0 && (IsNumberChar(upper[start - 1]) || upper[start - 1] == '-')) --start;
    while (start < mm && !IsDigit(upper[start])) ++start;
    // Walks back over digits, dots and hyphens, then forward past leading non-digits. For "M.8MM",
    // the walk stops after 'M' at the '.', skips it and reads 8. For "EF16-35MM" it reads 16 and
    // 35.
    return start < mm && ReadRange(std::string_view(upper).substr(start, mm - start), low, high);
}

// "F/2.8G", "f/3.5-4.5", "F1.8", "1:2.8".
bool ReadApertureWord(const std::string& upper, double& aperture) {
    std::size_t start;
    if (upper.starts_with("F/"))
        start = 2;
    else if (upper.starts_with("1:"))
        start = 2;
    else if (upper.size() > 1 && upper[0] == 'F' && IsDigit(upper[1]))
        start = 1;
    else
        return false;
    double high;
    // The upper end is dropped, so "F/3.5-4.5" yields only the widest aperture, 3.5.
    return ReadRange(std::string_view(upper).substr(start), aperture, high);
}

// With this tolerance, 10.5 and 10.55 agree, but 10.5 and 10.6 do not.
bool SameNumber(double a, double b) { return std::fabs(a - b) < 0.06; }

const LensTextFacts& RowFacts(int lensNumber) {
    // Entry 0 stays empty so that lens numbers index the vector directly. lensNumber must be in
    // 1..kBuiltInLensCount.
    static const std::vector<LensTextFacts> facts = [] {
        std::vector<LensTextFacts> all(kBuiltInLensCount + 1);
        for (int k = 1; k <= kBuiltInLensCount; ++k) all[k] = ReadLensText(kLensRows[k - 1].Name);
        return all;
    }();
    return facts[lensNumber];
}

// The generic profiles and the rectilinear ones are chosen, never named by a lens.
bool IsNamedFisheyeRow(int lensNumber) {
    const LensRow& row = kLensRows[lensNumber - 1];
    if (std::string_view(row.Name).starts_with("Default ")) return false;
    return row.LensType != kLensTypeRectilinear && row.CurveKind == kCurveArctangent;
}

int SharedWords(std::string_view a, std::string_view b) {
    int shared = 0;
    const std::vector<std::string> wordsB = SplitWords(Upper(b));
    for (const std::string& word : SplitWords(Upper(a)))
        for (const std::string& other : wordsB)
            if (word == other) ++shared;
    return shared;
}

}  // namespace

LensTextFacts ReadLensText(std::string_view text) {
    LensTextFacts facts;
    const std::vector<std::string> words = SplitWords(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string upper = Upper(words[i]);
        if (facts.Maker.empty()) {
            // "Fisheye-Nikkor", "PENTAX-DA": the maker may be joined to another word.
            std::string part;
            // j runs one past the end so that the last run of letters is also tested. For
            // "FISHEYE-NIKKOR", "FISHEYE" names no maker and "NIKKOR" gives Nikon.
            for (std::size_t j = 0; j <= upper.size() && facts.Maker.empty(); ++j) {
                if (j < upper.size() && std::isalpha(static_cast<unsigned char>(upper[j]))) {
                    part += upper[j];
                } else {
                    facts.Maker = MakerOfWord(part);
                    part.clear();
                }
            }
        }
        if (upper.find("FISHEYE") != std::string::npos || upper.find("FISH-EYE") != std::string::npos)
            facts.Fisheye = true;
        if (upper.starts_with("VCL-") || upper.starts_with("VCF-")) facts.Converter = upper;

        double low = 0.0;
        double high = 0.0;
        // Each fact keeps its first finding. The continue stops a focal word from also being read
        // as an aperture.
        if (facts.FocalMin == 0.0 && ReadFocalWord(upper, low, high)) {
            facts.FocalMin = low;
            facts.FocalMax = high;
            continue;
        }
        if (facts.Aperture == 0.0 && ReadApertureWord(upper, low)) {
            facts.Aperture = low;
            continue;
        }
        // "7.5/3.5": focal length over aperture.
        if (const auto slash = upper.find('/');
            facts.FocalMin == 0.0 && slash != std::string::npos && slash > 0 && IsDigit(upper[0])) {
            double apertureHigh;
            // Panasonic writes "8/F3.5".
            const std::size_t aperture = slash + 1 < upper.size() && upper[slash + 1] == 'F' ? slash + 2 : slash + 1;
            if (ReadRange(std::string_view(upper).substr(0, slash), low, high) &&
                ReadRange(std::string_view(upper).substr(aperture), facts.Aperture, apertureHigh)) {
                facts.FocalMin = low;
                facts.FocalMax = high;
            }
            // A digit-led word containing a slash is never tried as a bare number, even when
            // parsing it fails.
            continue;
        }
        // "Sigma 10 F2.8", "10.5 mm f/2.8": a bare number right before the aperture or "mm".
        if (facts.FocalMin == 0.0 && i + 1 < words.size() && ReadRange(upper, low, high) &&
            upper.find_first_not_of("0123456789.-") == std::string::npos) {
            double next;
            // The word must be purely a number or range. "10.5 mm" and "10 F2.8" both set the
            // focal length to 10.5 and 10 respectively.
            if (Upper(words[i + 1]) == "MM" || ReadApertureWord(Upper(words[i + 1]), next)) {
                facts.FocalMin = low;
                facts.FocalMax = high;
            }
        }
    }
    return facts;
}

std::optional<int> MatchLensText(std::string_view text, std::string_view cameraMaker) {
    if (Trimmed(text).empty()) return std::nullopt;
    LensTextFacts facts = ReadLensText(text);
    if (facts.Maker.empty()) facts.Maker = NormaliseMaker(cameraMaker);
    // Without a focal length nothing can match, however clearly the maker is named.
    if (facts.Maker.empty() || facts.FocalMin <= 0.0) return std::nullopt;

    std::optional<int> best;
    // Starting at -1 accepts the first passing row even with no shared words. The strict
    // comparison keeps the earliest row on a tie.
    int bestShared = -1;
    for (int k = 1; k <= kBuiltInLensCount; ++k) {
        if (!IsNamedFisheyeRow(k)) continue;
        const LensTextFacts& row = RowFacts(k);
        if (row.Maker != facts.Maker) continue;
        if (!SameNumber(row.FocalMin, facts.FocalMin) || !SameNumber(row.FocalMax, facts.FocalMax)) continue;
        if (row.Aperture > 0.0 && facts.Aperture > 0.0 && !SameNumber(row.Aperture, facts.Aperture)) continue;
        // A lens with an attachment is only that profile when the text names the attachment.
        if (row.Converter != facts.Converter) continue;
        const int shared = SharedWords(text, kLensRows[k - 1].Name);
        if (shared > bestShared) {
            best = k;
            bestShared = shared;
        }
    }
    return best;
}

bool IsCircularProfile(int lensNumber) {
    return lensNumber >= 1 && lensNumber <= kBuiltInLensCount &&
           kLensRows[lensNumber - 1].LensType == kLensTypeCircularFisheye;
}

bool IsFullFrameFisheyeProfile(int lensNumber) {
    // Unlike IsNamedFisheyeRow, this test does not exclude rows whose names start with "Default ".
    if (lensNumber < 1 || lensNumber > kBuiltInLensCount) return false;
    const LensRow& row = kLensRows[lensNumber - 1];
    return row.CurveKind == kCurveArctangent && row.LensType != kLensTypeCircularFisheye &&
           row.LensType != kLensTypeRectilinear;
}

}  // namespace kelvaro
