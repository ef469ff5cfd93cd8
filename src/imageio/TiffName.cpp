/*
 * Decides whether something is a TIFF in two ways: by the extension of the last path component,
 * which never touches the disk, or by the first four bytes, which IsTiffFile reads from the file
 * and hands to the same IsTiffStart check used for bytes already in memory.
 */
#include "imageio/TiffName.h"

#include <cstdio>

namespace kelvaro {
namespace {

// Folds ASCII letters only, so the comparison does not depend on the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithUpper(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (Upper(text[text.size() - ending.size() + i]) != ending[i]) return false;
    return true;
}

}  // namespace

bool IsTiffName(std::string_view name) {
    // Only '/' separates components here.
    const std::size_t slash = name.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // ".tif" alone is a hidden file without an extension.
    return (file.size() > 4 && EndsWithUpper(file, ".TIF")) || (file.size() > 5 && EndsWithUpper(file, ".TIFF"));
}

bool IsTiffFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char start[4] = {};
    const bool read = std::fread(start, 1, 4, file) == 4;
    std::fclose(file);
    // A file shorter than four bytes or one that cannot be opened is never a TIFF.
    return read && IsTiffStart(start, 4);
}

bool IsTiffStart(const unsigned char* start, std::size_t size) {
    if (size < 4) return false;
    // The two bytes after the order mark are read in that order: low byte first after II, high
    // byte first after MM.
    const bool little = start[0] == 'I' && start[1] == 'I' && (start[2] == 42 || start[2] == 43) && start[3] == 0;
    const bool big = start[0] == 'M' && start[1] == 'M' && start[2] == 0 && (start[3] == 42 || start[3] == 43);
    return little || big;
}

}  // namespace kelvaro
