#pragma once
// How a run names its results in an output folder, for kelvaro-cli and the window's batch
// alike: a pattern with "{stem}" standing for the photo's name without its extension, and
// the format's extension in place of the photo's own.

#include <filesystem>
#include <string>

namespace kelvaro {

struct ResultNaming {
    std::string Pattern;    // empty: the photo's own name
    std::string Extension;  // ".jpg", ".tif"; empty: the photo's own
};

// The result's place (below an output folder) for a photo's place there, named as asked.
std::filesystem::path NamedResult(const std::filesystem::path& place, const ResultNaming& naming);

// Why a pattern cannot name results, or empty.
std::string CheckNamePattern(const std::string& pattern);

// A JPG or TIFF by its name, letter case ignored.
bool IsPhotoName(const std::string& path);

}  // namespace kelvaro
