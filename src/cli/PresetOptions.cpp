/*
 * Connects presets with the command line. PresetFileFor turns a name or path into a file, and
 * ApplyPreset loads a preset over the options. PresetFromOptions and SavePresetCommand turn the
 * options back into a preset file. ListPresetsCommand prints the names found in the preset folder.
 */
#include "cli/PresetOptions.h"

#include <cstdio>
#include <filesystem>

#include "cli/PhotoCorrector.h"
#include "cli/TerminalText.h"
#include "engine/EngineSetup.h"
#include "engine/LensModel.h"

#include "presets/PresetFolder.h"

namespace kelvaro::cli {

namespace fs = std::filesystem;

std::string PresetFileFor(const std::string& nameOrFile) {
    const bool isFile =
        nameOrFile.find('/') != std::string::npos || fs::path(nameOrFile).extension() == kPresetExtension;
    if (isFile) return nameOrFile;
    return PresetPath(PresetFolder(), nameOrFile);
}

std::string ApplyPreset(const std::string& nameOrFile, CliOptions& options) {
    const std::string path = PresetFileFor(nameOrFile);
    // An empty path is taken as a refused name, and CheckPresetName says why.
    if (path.empty()) return "option --preset: " + CheckPresetName(nameOrFile).Error;
    const PresetRead read = ReadPresetFile(path);
    if (!read.Ok()) return "option --preset: " + read.Error;
    const Preset& p = read.Value;
    // All corrections are replaced, not merged; options after --preset set single values again.
    options.Values = p.Values;
    // The camera becomes explicit, so photos no longer choose their own.
    options.Camera = p.Values.CameraPosition;
    options.CameraGivenBy = "preset " + nameOrFile;
    // A preset names its lens, camera and focal length: nothing is detected over them.
    options.LensAuto = false;
    options.FocalAuto = false;
    options.Crop = p.Crop == PresetCrop::Auto    ? CropChoice::Auto
                   : p.Crop == PresetCrop::Frame ? CropChoice::Frame
                                                 : CropChoice::Entire;
    options.Frame = p.Frame;
    return {};
}

Preset PresetFromOptions(const CliOptions& options, int lensDefaultCamera) {
    Preset p;
    // Named after the file: "night/wide.preset" gives "wide", and "wide" stays "wide".
    p.Name = fs::path(options.SavePreset).extension() == kPresetExtension
                 ? fs::path(options.SavePreset).stem().string()
                 : fs::path(options.SavePreset).filename().string();
    p.Values = options.Values;
    // Without --camera the lens's default camera is stored, so the preset always names one.
    p.Values.CameraPosition = options.Camera.value_or(lensDefaultCamera);
    p.Crop = options.Crop == CropChoice::Auto    ? PresetCrop::Auto
             : options.Crop == CropChoice::Frame ? PresetCrop::Frame
                                                 : PresetCrop::Entire;
    p.Frame = options.Frame;
    return p;
}

int ListPresetsCommand() {
    for (const std::string& name : ListPresets(PresetFolder())) std::printf("%s\n", TerminalSafe(name).c_str());
    return kExitSuccess;
}

int SavePresetCommand(const CliOptions& options) {
    // The same lens check as a run, so a preset never holds a camera its lens cannot take.
    if (const Status fits = PhotoCorrector::CheckAgainstLens(options); !fits.Ok()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(fits.Error).c_str());
        return kExitBadCommandLine;
    }
    LensModel lens;
    // The engine is started only to read the lens table for its default camera.
    StartEngine(lens, options.Values);
    const Preset preset = PresetFromOptions(options, lens.LensTable[options.Values.LensPosition + 1].DefaultCamera);
    const std::string path = PresetFileFor(options.SavePreset);
    Status saved = CheckPresetName(preset.Name);
    // A path ending otherwise is refused even when the name itself is valid.
    if (saved.Ok() && fs::path(path).extension() != kPresetExtension)
        saved = Status::Failure("a preset file must end in " + std::string(kPresetExtension) + ": " + path);
    if (saved.Ok()) saved = WritePresetFile(path, preset);
    if (!saved.Ok()) {
        std::fprintf(stderr, "kelvaro-cli: option --save-preset: %s\n", TerminalSafe(saved.Error).c_str());
        return kExitBadCommandLine;
    }
    std::fprintf(stderr, "kelvaro-cli: preset '%s' saved to %s\n", TerminalSafe(preset.Name).c_str(),
                 TerminalSafe(path).c_str());
    return kExitSuccess;
}

}  // namespace kelvaro::cli
