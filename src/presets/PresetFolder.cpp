/*
 * Keeps presets as NAME.preset files in one folder. PresetFolder picks the folder, and PresetPath
 * builds a file name only for a name CheckPresetName accepts. The named reads, saves, renames and
 * deletes each check the name before they touch the disk. Reads go through ReadPresetFile, which
 * caps the size and hands the text to ParsePreset, and writes go through WritePresetFile and
 * AtomicFileWrite; RenamePreset is built from the read, save and delete calls.
 */
#include "presets/PresetFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "imageio/AtomicFileWrite.h"
#include "presets/SettingsFolder.h"

namespace kelvaro {

namespace fs = std::filesystem;

namespace {

// Files above 64 KiB (65536 bytes) are refused before any byte is read.
constexpr std::uintmax_t kLargestPresetFile = 64 * 1024;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string PresetFolder() {
    // A set KELVARO_PRESETS_DIR is used as written, relative or not; an unset or empty one falls
    // back to the settings folder, whose name already ends in '/'.
    if (std::string overridden = Environment("KELVARO_PRESETS_DIR"); !overridden.empty()) return overridden;
    return SettingsFolder() + "presets";
}

std::string PresetPath(const std::string& folder, const std::string& name) {
    if (!CheckPresetName(name).Ok()) return {};
    return (fs::path(folder) / (name + kPresetExtension)).string();
}

std::vector<std::string> ListPresets(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code forms, an absent or unreadable folder gives an empty list, and an error
    // part way through stops the loop with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const fs::path& path = it->path();
        // Only regular files whose stem passes CheckPresetName are listed, so each listed name can
        // be handed back to ReadNamedPreset.
        if (path.extension() == kPresetExtension && it->is_regular_file(typeError) &&
            CheckPresetName(path.stem().string()).Ok())
            names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

PresetRead ReadPresetFile(const std::string& path) {
    PresetRead read;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        read.Error = path + ": cannot read the preset (" + ec.message() + ")";
        return read;
    }
    if (size > kLargestPresetFile) {
        read.Error = path + ": too large for a preset (" + std::to_string(size) + " bytes)";
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && size > 0) {
        read.Error = path + ": cannot read the preset";
        return read;
    }
    return ParsePreset(text.str(), path);
}

PresetRead ReadNamedPreset(const std::string& folder, const std::string& name) {
    if (const Status named = CheckPresetName(name); !named.Ok()) return {Preset{}, named.Error};
    return ReadPresetFile(PresetPath(folder, name));
}

Status WritePresetFile(const std::string& path, const Preset& preset) {
    if (const Status named = CheckPresetName(preset.Name); !named.Ok()) return named;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    AtomicFileWrite file(path);
    if (Status begun = file.Begin(); !begun.Ok()) return begun;
    const std::string text = PresetText(preset);
    // A short write is noted on the file rather than returned here, so the status from Commit is
    // what the caller gets.
    if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) file.NoteWriteError(errno);
    return file.Commit();
}

Status SaveNamedPreset(const std::string& folder, const Preset& preset) {
    if (const Status named = CheckPresetName(preset.Name); !named.Ok()) return named;
    return WritePresetFile(PresetPath(folder, preset.Name), preset);
}

Status RenamePreset(const std::string& folder, const std::string& oldName, const std::string& newName) {
    if (const Status named = CheckPresetName(newName); !named.Ok()) return named;
    PresetRead read = ReadNamedPreset(folder, oldName);
    if (!read.Ok()) return Status::Failure(read.Error);
    std::error_code ec;
    // Renaming a preset to its own name skips this test and just rewrites the file with the same
    // name.
    if (oldName != newName && fs::exists(PresetPath(folder, newName), ec))
        return Status::Failure("a preset named '" + newName + "' exists already");
    read.Value.Name = newName;
    // The copy under the new name is saved before the old file is deleted, so a failed save leaves
    // the old preset in place; if the delete then fails, both files remain and that failure is
    // returned.
    if (Status saved = SaveNamedPreset(folder, read.Value); !saved.Ok()) return saved;
    if (oldName != newName) return DeletePreset(folder, oldName);
    return Status::Success();
}

Status DeletePreset(const std::string& folder, const std::string& name) {
    if (const Status named = CheckPresetName(name); !named.Ok()) return named;
    std::error_code ec;
    // remove returns false without setting an error for a file that is not there, which gives the
    // message with no reason in brackets.
    if (!fs::remove(PresetPath(folder, name), ec))
        return Status::Failure("cannot delete the preset '" + name + "'" + (ec ? " (" + ec.message() + ")" : ""));
    return Status::Success();
}

}  // namespace kelvaro
