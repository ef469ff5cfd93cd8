#include "detection/MakerNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace kelvaro {

namespace {

// Word (upper case) -> maker as the tables write it. Several brands belong to one maker:
// Ricoh makes the Pentax bodies, OM Digital Solutions the Olympus ones.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kMakerWords = {{
    {"NIKON", "Nikon"},
    {"NIKKOR", "Nikon"},
    {"CANON", "Canon"},
    {"PENTAX", "Pentax"},
    {"RICOH", "Pentax"},
    {"SMC", "Pentax"},
    {"OLYMPUS", "Olympus"},
    {"ZUIKO", "Olympus"},
    {"OM", "Olympus"},
    {"PANASONIC", "Panasonic"},
    {"LUMIX", "Panasonic"},
    {"SONY", "Sony"},
    {"FUJIFILM", "Fujifilm"},
    {"FUJI", "Fujifilm"},
    {"SAMSUNG", "Samsung"},
    {"SIGMA", "Sigma"},
    {"LEICA", "Leica"},
    {"HASSELBLAD", "Hasselblad"},
    {"KODAK", "Kodak"},
    {"MINOLTA", "Konica Minolta"},
    {"KONICA", "Konica Minolta"},
    {"BLACKMAGIC", "Blackmagic"},
    {"TOKINA", "Tokina"},
    {"SAMYANG", "Samyang"},
    {"ROKINON", "Rokinon"},
}};

}  // namespace

std::string Upper(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string MakerOfWord(std::string_view word) {
    const std::string upper = Upper(word);
    if (upper == "BOWER") return "Bower";
    for (const auto& [key, maker] : kMakerWords)
        if (upper == key) return std::string(maker);
    return {};
}

std::string NormaliseMaker(std::string_view exifMake) {
    const std::string text = Trimmed(exifMake);
    std::string word;
    // The first word that names a maker decides: "OM Digital Solutions", "RICOH IMAGING COMPANY, LTD.".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        if (!word.empty()) {
            const std::string maker = MakerOfWord(word);
            if (!maker.empty()) return maker;
        }
        word.clear();
    }
    return text;
}

}  // namespace kelvaro
