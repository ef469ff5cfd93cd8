/*
 * Escapes the bytes a terminal would act on as \xNN and passes every other byte through unchanged,
 * whether or not it is valid UTF-8.
 */
#include "cli/TerminalText.h"

#include <cstdio>

namespace kelvaro::cli {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", byte);
    out += code;
}

}  // namespace

std::string TerminalSafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto following = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // ESC (0x1B), which starts terminal escape sequences, becomes \x1B.
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
        } else if (byte == 0xC2 && following >= 0x80 && following <= 0x9F) {
            AppendEscaped(out, byte);
            AppendEscaped(out, following);
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

}  // namespace kelvaro::cli
