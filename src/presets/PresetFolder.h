#pragma once
// The presets folder: "presets" in the settings folder (SettingsFolder.h), or the
// folder KELVARO_PRESETS_DIR names. Every write by name stays inside it.

#include <string>
#include <vector>

#include "imageio/Status.h"
#include "presets/Preset.h"

namespace kelvaro {

inline constexpr const char* kPresetExtension = ".preset";

std::string PresetFolder();

// folder/NAME.preset; empty when the name is refused.
std::string PresetPath(const std::string& folder, const std::string& name);

// The names of the presets in the folder, sorted; an absent folder has none.
std::vector<std::string> ListPresets(const std::string& folder);

PresetRead ReadPresetFile(const std::string& path);
// Reads folder/NAME.preset.
PresetRead ReadNamedPreset(const std::string& folder, const std::string& name);

// Complete or not at all; the folder is created when missing.
Status WritePresetFile(const std::string& path, const Preset& preset);
// Writes folder/<preset.Name>.preset.
Status SaveNamedPreset(const std::string& folder, const Preset& preset);
// Renames the file and the name inside it; refuses to replace another preset.
Status RenamePreset(const std::string& folder, const std::string& oldName, const std::string& newName);
Status DeletePreset(const std::string& folder, const std::string& name);

}  // namespace kelvaro
