#pragma once
// Text for the terminal: file names can hold any byte but '/' and NUL, and an escape
// sequence in a name must not clear the screen or retitle the window when an error names
// the file. Control characters (C0, DEL and the UTF-8 encoded C1 ones) are shown as \xNN.

#include <string>

namespace kelvaro::cli {

std::string TerminalSafe(const std::string& text);

}  // namespace kelvaro::cli
