#include "imageio/TiffName.h"

#include <cstddef>

namespace kelvaro {
namespace {

bool StartsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::size_t CodePointsIn(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) count += StartsCodePoint(byte) ? 1 : 0;
    return count;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsTiffName(std::string_view name) {
    constexpr std::string_view marker = ".TIF";
    for (std::size_t at = 0; at + marker.size() <= name.size(); ++at) {
        bool found = true;
        for (std::size_t i = 0; i < marker.size() && found; ++i) found = Upper(name[at + i]) == marker[i];
        if (!found) continue;
        const std::size_t position = CodePointsIn(name.substr(0, at)) + 1;  // counted from 1
        const std::size_t length = CodePointsIn(name);
        return position + 5 >= length;
    }
    return false;
}

}  // namespace kelvaro
