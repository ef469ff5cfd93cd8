/*
 * Names result files from a pattern and an extension, checks patterns before use, and recognises
 * photos by extension. NamedResult keeps the photo's folder and replaces only the file name.
 */
#include "processing/ResultNaming.h"

#include <algorithm>
#include <cctype>

namespace kelvaro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStem = "{stem}";

std::string Lower(std::string s) {
    // Bytes go through unsigned char so tolower never sees a negative value; ".JPG" becomes
    // ".jpg".
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

bool IsPhotoName(const std::string& path) {
    const std::string ext = Lower(fs::path(path).extension().string());
    return ext == ".jpg" || ext == ".jpeg" || ext == ".tif" || ext == ".tiff";
}

std::string CheckNamePattern(const std::string& pattern) {
    if (pattern.find(kStem) == std::string::npos)
        return "the pattern must hold {stem}, or every photo's result would have one name";
    if (pattern.find('/') != std::string::npos) return "a name holds no '/'";
    if (pattern.find('\0') != std::string::npos) return "a name holds no NUL character";
    return {};
}

fs::path NamedResult(const fs::path& place, const ResultNaming& naming) {
    if (naming.Pattern.empty() && naming.Extension.empty()) return place;
    // An empty pattern keeps the stem, so only the extension changes.
    std::string name = naming.Pattern.empty() ? place.stem().string() : std::string();
    // Example: "a/IMG_1.tif", pattern "{stem}_fixed", extension ".jpg": "" then "IMG_1" are added,
    // no further {stem} is found, "_fixed" is appended, giving "a/IMG_1_fixed.jpg".
    for (std::size_t from = 0; from < naming.Pattern.size();) {
        const std::size_t at = naming.Pattern.find(kStem, from);
        name += naming.Pattern.substr(from, at - from);
        if (at == std::string::npos) break;
        name += place.stem().string();
        from = at + kStem.size();
    }
    return place.parent_path() / (name + (naming.Extension.empty() ? place.extension().string() : naming.Extension));
}

}  // namespace kelvaro
