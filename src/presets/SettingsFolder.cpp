#include "presets/SettingsFolder.h"

#include <cstdlib>

namespace kelvaro {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string SettingsFolder() {
    // The XDG base directory rule: a relative value is to be ignored.
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = Environment("HOME") + "/.config";
    return config + "/Kelvaro/";
}

}  // namespace kelvaro
