#pragma once
// --preset and --save-preset: a preset fills the corrections, the camera and the crop as
// if given as options at its place on the command line, so options after it override
// single values.

#include <string>

#include "cli/CliOptions.h"
#include "presets/Preset.h"

namespace kelvaro::cli {

// A name (no '/' and no ".preset" ending) is looked up in PresetFolder(); anything else is
// a file.
std::string PresetFileFor(const std::string& nameOrFile);

// Empty on success, else the message.
std::string ApplyPreset(const std::string& nameOrFile, CliOptions& options);

// The preset the options describe, named after the file (or the name) it is saved as.
Preset PresetFromOptions(const CliOptions& options, int lensDefaultCamera);

}  // namespace kelvaro::cli

namespace kelvaro::cli {

// --list-presets and --save-preset; both return the exit code.
int ListPresetsCommand();
int SavePresetCommand(const CliOptions& options);

}  // namespace kelvaro::cli
