#pragma once
// Kelvaro's settings folder: $XDG_CONFIG_HOME/Kelvaro when that names an
// absolute folder, else ~/.config/Kelvaro. The windows' kelvaro.dat and
// kelvaro.ini (recent photos among them) and the presets all live there, whether
// Kelvaro is installed or run from its build; nothing is written beside the program.

#include <string>

namespace kelvaro {

// With a trailing '/'.
std::string SettingsFolder();

}  // namespace kelvaro
