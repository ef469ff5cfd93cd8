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
    std::vector<std::string> Inputs;
    std::string Output;

    Corrections Values;                             // lens, focal length and camera checked against the lens below
    std::optional<int> Camera;                      // absent: from each photo, else the lens's default camera
    std::string CameraGivenBy = "option --camera";  // or the preset that named it, for messages
    bool LensAuto = true;                           // each photo's lens from its EXIF and picture, else values' lens
    bool FocalAuto = true;  // each photo's focal length from its EXIF, else values' focal length
    bool Verbose = false;   // one line per photo: what was detected and used
    int Quality = 90;
    OutputBits Bits = OutputBits::Original;
    bool Lzw = true;
    CropChoice Crop = CropChoice::Entire;
    bool Metadata = true;
    int Jobs = 1;
    int Threads = 0;  // render threads of the whole run; 0: OMP_NUM_THREADS, else the cores this process may use
    // Progress on standard error: a line that renews itself on a terminal (Bar), a line
    // per photo for logs (Lines), or nothing; Auto is Bar on a terminal, else nothing.
    enum class Progress { Auto, Bar, Lines, None } ProgressStyle = Progress::Auto;
    int ProgressEverySeconds = 0;     // > 0: lines of counts at most this often, not one per photo
    bool Strict = false;              // refuse every damaged photo, not only incomplete ones
    std::uint64_t MemoryLimitMb = 0;  // 0: the loader's default (DefaultDecodeMemoryLimit)
    bool Exact = false;               // the exact pixel pass for 8-bit results as well

    PresetFrame Frame;       // the crop when crop is Frame
    std::string SavePreset;  // a preset name or file to write instead of processing
    bool ListPresets = false;

    // Runs over many photos and machines.
    std::string From;               // a file of inputs, one a line; "-": standard input
    bool FromNulSeparated = false;  // --from0: its entries end in NUL characters instead
    bool Recursive = false;         // folders with their sub-folders, kept under the output
    bool SkipExisting = false;      // results already there are not made again
    int Shard = 0;                  // with shards > 0: only inputs whose index % shards == shard - 1
    int Shards = 0;
    std::string Report;  // JSON lines appended, one per photo
    bool Summarize = false;
    std::string NamePattern;      // results in a folder named from "{stem}"; empty: as the photo
    std::string FormatExtension;  // ".jpg" or ".tif" for every result; empty: the photo's format  // the inputs are
                                  // reports, folded into one record per photo

    bool ListLenses = false;
    bool ListCameras = false;
    bool Help = false;
    bool Version = false;
};

struct ParseResult {
    CliOptions Options;
    std::string Error;  // names the option and what it takes; empty when fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

// kelvaro-cli's exit codes, as --help lists them.
// A scheduler retries 1 and never 4: 1 says another run may succeed (a write failed,
// memory ran out, a folder could not be listed), 4 that it cannot (the photos refused
// are refused again). When both happen, 1 wins, so nothing retryable goes unretried.
constexpr int kExitSuccess = 0;
constexpr int kExitPhotoNotWritten = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitMetadataNotCopied = 3;
constexpr int kExitPhotosRefused = 4;
constexpr int kExitInterrupted = 130;  // 143 after SIGTERM

// The exit status of a run that got past its command line, from what became of its photos.
int RunExitStatus(int failed, int refused, int withoutMetadata);

}  // namespace kelvaro::cli
