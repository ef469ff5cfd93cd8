#pragma once
// kelvaro-cli's command line: the corrections with the main window's start
// values and ranges, the output choices, and the files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Corrections.h"
#include "presets/Preset.h"

namespace kelvaro::cli {

enum class OutputBits { Eight, Sixteen, Original };
enum class CropChoice { Entire, Auto, Frame };  // Frame: only from a preset

struct CliOptions {
    std::vector<std::string> inputs;
    std::string output;

    Corrections values;                             // lens, focal length and camera checked against the lens below
    std::optional<int> camera;                      // absent: from each photo, else the lens's default camera
    std::string cameraGivenBy = "option --camera";  // or the preset that named it, for messages
    bool lensAuto = true;                           // each photo's lens from its EXIF and picture, else values' lens
    bool focalAuto = true;  // each photo's focal length from its EXIF, else values' focal length
    bool verbose = false;   // one line per photo: what was detected and used
    int quality = 90;
    OutputBits bits = OutputBits::Original;
    bool lzw = true;
    CropChoice crop = CropChoice::Entire;
    bool metadata = true;
    int jobs = 1;
    bool strict = false;              // refuse every damaged photo, not only incomplete ones
    std::uint64_t memoryLimitMB = 0;  // 0: the loader's default (DefaultDecodeMemoryLimit)
    bool exact = false;               // the exact pixel pass for 8-bit results as well

    PresetFrame frame;       // the crop when crop is Frame
    std::string savePreset;  // a preset name or file to write instead of processing
    bool listPresets = false;

    // Runs over many photos and machines.
    std::string from;               // a file of inputs, one a line; "-": standard input
    bool fromNulSeparated = false;  // --from0: its entries end in NUL characters instead
    bool recursive = false;         // folders with their sub-folders, kept under the output
    bool skipExisting = false;      // results already there are not made again
    int shard = 0;                  // with shards > 0: only inputs whose index % shards == shard - 1
    int shards = 0;
    std::string report;  // JSON lines appended, one per photo

    bool listLenses = false;
    bool listCameras = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    CliOptions options;
    std::string error;  // names the option and what it takes; empty when fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

// kelvaro-cli's exit codes, as --help lists them.
constexpr int kExitSuccess = 0;
constexpr int kExitPhotoNotWritten = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitMetadataNotCopied = 3;
constexpr int kExitInterrupted = 130;  // 143 after SIGTERM

}  // namespace kelvaro::cli
