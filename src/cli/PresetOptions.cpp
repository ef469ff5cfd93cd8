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
    if (path.empty()) return "option --preset: " + CheckPresetName(nameOrFile).error;
    const PresetRead read = ReadPresetFile(path);
    if (!read.ok()) return "option --preset: " + read.Error;
    const Preset& p = read.Value;
    options.values = p.Values;
    options.camera = p.Values.CameraPosition;
    options.cameraGivenBy = "preset " + nameOrFile;
    // A preset names its lens, camera and focal length: nothing is detected over them.
    options.lensAuto = false;
    options.focalAuto = false;
    options.crop = p.Crop == PresetCrop::Auto    ? CropChoice::Auto
                   : p.Crop == PresetCrop::Frame ? CropChoice::Frame
                                                 : CropChoice::Entire;
    options.frame = p.Frame;
    return {};
}

Preset PresetFromOptions(const CliOptions& options, int lensDefaultCamera) {
    Preset p;
    p.Name = fs::path(options.savePreset).extension() == kPresetExtension
                 ? fs::path(options.savePreset).stem().string()
                 : fs::path(options.savePreset).filename().string();
    p.Values = options.values;
    p.Values.CameraPosition = options.camera.value_or(lensDefaultCamera);
    p.Crop = options.crop == CropChoice::Auto    ? PresetCrop::Auto
             : options.crop == CropChoice::Frame ? PresetCrop::Frame
                                                 : PresetCrop::Entire;
    p.Frame = options.frame;
    return p;
}

int ListPresetsCommand() {
    for (const std::string& name : ListPresets(PresetFolder())) std::printf("%s\n", TerminalSafe(name).c_str());
    return kExitSuccess;
}

int SavePresetCommand(const CliOptions& options) {
    if (const Status fits = PhotoCorrector::CheckAgainstLens(options); !fits.ok()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(fits.error).c_str());
        return kExitBadCommandLine;
    }
    LensModel lens;
    StartEngine(lens, options.values);
    const Preset preset = PresetFromOptions(options, lens.LensTable[options.values.LensPosition + 1].DefaultCamera);
    const std::string path = PresetFileFor(options.savePreset);
    Status saved = CheckPresetName(preset.Name);
    if (saved.ok() && fs::path(path).extension() != kPresetExtension)
        saved = Status::Failure("a preset file must end in " + std::string(kPresetExtension) + ": " + path);
    if (saved.ok()) saved = WritePresetFile(path, preset);
    if (!saved.ok()) {
        std::fprintf(stderr, "kelvaro-cli: option --save-preset: %s\n", TerminalSafe(saved.error).c_str());
        return kExitBadCommandLine;
    }
    std::fprintf(stderr, "kelvaro-cli: preset '%s' saved to %s\n", TerminalSafe(preset.Name).c_str(),
                 TerminalSafe(path).c_str());
    return kExitSuccess;
}

}  // namespace kelvaro::cli
