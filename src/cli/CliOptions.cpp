/*
 * Turns kelvaro-cli's arguments into CliOptions and writes its help. ParseCommandLine builds a
 * table of numeric options, most of them from kCorrectionFields with their ranges and box
 * rounding. It then walks the arguments once: bare words and everything after "--" are inputs,
 * switches set flags, and every other option takes its value after "=" or from the next argument.
 * The first bad option returns a ParseResult carrying the error. UsageText fills its ranges from
 * the same field table, so the help and the checks quote the same bounds.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "cli/PresetOptions.h"
#include "cli/TaskPlan.h"
#include "engine/CorrectionFields.h"
#include "presets/Preset.h"

namespace kelvaro::cli {

namespace {

// Inclusive bounds of a numeric option: a value below Low or above High is refused, while the
// bounds themselves pass.
struct Range {
    double Low;
    double High;
};

// Whole bounds as whole numbers, however large: 1048576, never 1.04858e+06.
std::string Number(double x) {
    // Example: 1048576 takes the integer path and prints as "1048576", while 0.5 goes through the
    // stream as "0.5". The 1e15 cap keeps the cast inside long long.
    if (x == std::floor(x) && std::fabs(x) < 1e15) return std::to_string(static_cast<long long>(x));
    std::ostringstream s;
    s << x;
    return s.str();
}

std::string Describe(const Range& r) { return Number(r.Low) + " to " + Number(r.High); }

// --shard's K and N: plain digits, as a shell loop writes them (no sign, exponent or point).
bool ParseCount(const std::string& text, int& value) {
    // At most 9 digits, so stoi cannot overflow an int (999999999 fits). "0" passes here and is
    // refused later by the K >= 1 check; "+2", "2.0" and "" are refused here.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

bool ParseWhole(const std::string& text, int& value) {
    double d;
    // Takes what ParseNumber reads, then keeps only integral values up to 1e9 in magnitude, so the
    // cast to int fits. A text read as 3.0 gives 3; one read as 3.5 is refused.
    if (!ParseNumber(text, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
    value = static_cast<int>(d);
    return true;
}

// A value as the window's box for the field would hold it: reals to its decimals.
double BoxValue(const CorrectionField& f, double x) {
    // Whole, projection and other non-real kinds pass through unchanged.
    if (f.Kind != FieldKind::Real) return x;
    double scale = 1;
    for (int i = 0; i < f.Decimals; ++i) scale *= 10;
    // Rounds to the field's decimals. Example: with Decimals 2, scale is 100, and 1.234 becomes
    // nearbyint(123.4) / 100 = 1.23.
    return std::nearbyint(x * scale) / scale;
}

// The correction field kelvaro-cli takes as the option `name`, if any.
const CorrectionField* OptionField(const std::string& name) {
    for (const CorrectionField& f : kCorrectionFields)
        if (f.OnCommandLine && name.size() > 2 && name.compare(0, 2, "--") == 0 && name.substr(2) == f.Key) return &f;
    return nullptr;
}

// The help's ranges come from the fields' table: "{scale}" stands for "-80..80",
// "{projection}" for the projections' words.
std::string WithFieldRanges(const std::string& text) {
    // A projection field gives the projection word list, and a numeric field gives "Low..High". A
    // key that matches neither is returned still in braces, so text such as {stem} in the --name
    // line stays as written unless a field has that key.
    auto range = [](const std::string& key) {
        for (const CorrectionField& f : kCorrectionFields) {
            if (f.Key != key) continue;
            if (f.Kind == FieldKind::Projection) return ProjectionWordList();
            if (f.Numeric()) return Number(f.Low) + ".." + Number(f.High);
        }
        return "{" + key + "}";
    };
    std::string filled;
    size_t from = 0;
    // Each '{' pairs with the next '}', and the text between them is replaced. Text before the
    // brace is copied from where the last replacement ended.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', from)) {
        const size_t close = text.find('}', open);
        // A '{' with no closing '}' stops the replacing; the rest is copied unchanged below.
        if (close == std::string::npos) break;
        filled += text.substr(from, open - from) + range(text.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    return filled + text.substr(from);
}

bool OnOff(const std::string& text, bool& value) {
    // Only the exact lowercase words match, so "ON" or "1" is refused. The comma operator stores
    // the value and then returns true.
    if (text == "on") return (value = true), true;
    if (text == "off") return (value = false), true;
    return false;
}

}  // namespace

int RunExitStatus(int failed, int refused, int withoutMetadata) {
    // The checks run in priority order. Example: (0, 2, 5) gives 4, since refused photos mask the
    // missing metadata, and (1, 3, 0) gives 1.
    if (failed > 0) return kExitPhotoNotWritten;
    if (refused > 0) return kExitPhotosRefused;
    return withoutMetadata > 0 ? kExitMetadataNotCopied : kExitSuccess;
}

std::string UsageText() {
    // The raw text goes through WithFieldRanges, so each "{key}" placeholder becomes that field's
    // range or word list when the help is printed.
    return WithFieldRanges(R"(Usage: kelvaro-cli [options] INPUT... -o OUTPUT

Removes the fisheye effect from JPG and TIFF photos. With one INPUT, OUTPUT is the
file to write (.jpg/.jpeg or .tif/.tiff). With several INPUTs or a folder, OUTPUT
is a folder (created if missing) and each result keeps its photo's name.
In a pipeline, INPUT "-" reads the photo from standard input and "-o -" sends its
result to standard output (one photo; the result's format is --format's, or the photo's).

Lens and camera:
  --lens N|auto            lens profile {lens}; see --list-lenses (auto)
  --camera N|auto          camera list position; see --list-cameras (auto)
  --focal MM|auto          focal length {focal}, kept within a zoom lens's range (auto)
  --warp N                 {warp} (0)
  With auto, each photo's EXIF data chooses: its lens text or ExifTool's LensID names
  the lens, its camera model the body (a body the table lacks gives the generic camera
  of its sensor size), its focal length the zoom or rectilinear setting. A photo whose
  EXIF names no lens of the table gets the generic circular or full-frame fisheye its
  picture shows. Nothing detected: lens 1, its default camera, 18 mm.
Initial corrections:
  --rotation DEG           {rotation} (0)
  --perspective-v X        {perspective-v} (0)
  --perspective-h X        {perspective-h} (0)
Projection:
  --projection P           {projection} (cylindrical-v)
  --linear on|off          (on)
  --fit-corners on|off     (on)
  --center-edges-v N       {center-edges-v} (0)
  --center-edges-h N       {center-edges-h} (0)
  --slim-fat N             {slim-fat} (0)
Final corrections:
  --final-rotation DEG     {final-rotation} (0)
  --distortion X           {distortion} (0)
  --hv N                   height/width ratio, {hv} (0)
  --scale N                {scale} (0)
  --move-x N, --move-y N   {move-x} steps of an 80th of the picture (0)
Output:
  --quality Q              JPG quality 50..100 (90)
  --bits 8|16|original     TIFF bits per channel (original: 16 for a 48-bit TIFF photo, else 8)
  --compression lzw|none   TIFF compression (lzw)
  --crop entire|auto|inside
                           keep the whole result (entire); the area the photo covers, which may
                           keep empty corners at large rotations (auto); or the largest rectangle
                           without empty areas, as the window's "Auto" frame does by default (inside)
  --metadata on|off        copy EXIF data and ICC profile with exiftool (on)
  --jobs N                 photos corrected at once (1: one at a time on every core); fewer
                           when that many would not fit the memory limit (said once)
  --threads N              render threads of the whole run, shared by the jobs (the cores
                           this process may use, or OMP_NUM_THREADS; set it where a
                           container's CPU limit is lower than the cores it sees)
  --memory-limit MB        memory a photo may need to decode, and all jobs together
                           (half the machine's memory, at most 8192)
  --strict                 refuse every damaged photo; without it, a damaged photo whose
                           picture is whole is written with a warning, and one whose
                           decoding stopped before the last rows is refused
  --exact                  the exact lens curve and bicubic weights for every pixel
                           (by default they come from tables, within one level; 16-bit
                           results take only the curve from its table)
  -o, --output PATH        the file or folder to write
Information:
  --verbose                says for each photo what was detected and used
  --progress auto|bar|lines|none
                           on standard error: a line renewed in place (bar), one line per
                           photo for logs (lines), or nothing; auto: bar on a terminal,
                           else nothing. With progress, a run of several photos ends with
                           a line of counts: written, skipped, refused, failed, per minute
  --progress-every SECONDS  lines of the counts so far at most every SECONDS instead of
                           a line per photo (problems are always said); implies lines
  --list-lenses, --list-cameras, --list-presets, --help, --version
Presets (files in $XDG_CONFIG_HOME/Kelvaro/presets, or $KELVARO_PRESETS_DIR):
  --preset NAME|FILE       the preset's corrections, camera and crop; options after it override
  --save-preset NAME|FILE  write the preset the options describe, and nothing else
Many photos:
  --from FILE              inputs from FILE, one path a line ("-": standard input);
                           the output is a folder, whatever the number of photos
  --from0 FILE             the same with NUL-separated paths (find -print0)
  --recursive              folders with their sub-folders, kept under the output folder
  --name PATTERN           results in the output folder named from the pattern, {stem}
                           standing for the photo's name without extension (e.g. {stem}_kv)
  --format jpg|tif|original  every result in the output folder as JPG or TIFF (original:
                           as the photo)
  --skip-existing          leave results that already exist (they are always complete)
  --shard K/N              only the K-th of every N photos of the sorted input list (1 <= K <= N)
  --report FILE            append one JSON line per photo: input, output, lens, camera,
                           focal, detected, width, height, seconds, skipped, error, status
                           (written, skipped, refused, failed), schema, time, host, shard
  --summarize REPORT...    fold reports of any runs (reruns, shards) into one final line
                           per photo on standard output, the counts on standard error;
                           the exit status as a run's (1 failed, 4 refused)
Exit status:
  0  every result written (damaged photos written anyway are named on standard error)
  1  at least one result not written for a reason another run may not meet (a write
     failed, memory ran out, a folder could not be listed): worth retrying
  2  the command line is wrong
  3  every result written, but the metadata of at least one could not be copied
  4  every other result written; at least one photo refused or unreadable (not a photo,
     damaged beyond use, a name clash): retrying gives the same, the report names them
  130, 143  stopped by Ctrl-C or SIGTERM: finished results stay, nothing partial is left
)");
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    CliOptions& o = result.Options;
    Corrections& v = o.Values;

    // Returns a copy of the result with Error set. Options may already be partly filled by the
    // arguments read before the bad one.
    auto fail = [&](const std::string& message) {
        result.Error = message;
        return result;
    };

    // A lens chosen after a preset starts from its own default camera, as in the window.
    bool presetCamera = false;

    // Numeric options: name -> (range, whole numbers only, where the value goes). The
    // correction's come from its table and land in its field as the window's box holds them.
    struct NumericOption {
        Range Limits;
        bool Whole;
        std::function<void(double)> Store;
    };
    std::map<std::string, NumericOption> numeric;
    for (const CorrectionField& f : kCorrectionFields)
        if (f.OnCommandLine && f.Numeric())
            numeric["--" + std::string(f.Key)] = {{f.Low, f.High}, f.Kind == FieldKind::Whole, [&v, &f](double x) {
                                                      SetFieldValue(f, v, BoxValue(f, x));
                                                  }};
    // A lens, camera or focal length given ends the detection of it from each photo.
    numeric.at("--lens").Store = [&](double x) {
        SetFieldValue(CorrectionFieldNamed("lens"), v, x);
        o.LensAuto = false;
        if (presetCamera) o.Camera.reset(), presetCamera = false;
    };
    numeric.at("--camera").Store = [&](double x) {
        // The camera goes to Options rather than to a correction field. Clearing presetCamera
        // keeps this explicit camera when a later --lens follows.
        o.Camera = static_cast<int>(x), presetCamera = false;
        // Resets the source named in messages, which a preset may have set before.
        o.CameraGivenBy = "option --camera";
    };
    numeric.at("--focal").Store = [&](double x) {
        SetFieldValue(CorrectionFieldNamed("focal"), v, x);
        o.FocalAuto = false;
    };
    // The non-correction options get fixed ranges; all of them are whole numbers.
    numeric["--quality"] = {{50, 100}, true, [&](double x) { o.Quality = static_cast<int>(x); }};
    numeric["--jobs"] = {{1, 64}, true, [&](double x) { o.Jobs = static_cast<int>(x); }};
    numeric["--threads"] = {{1, 1024}, true, [&](double x) { o.Threads = static_cast<int>(x); }};
    numeric["--progress-every"] = {{1, 86400}, true, [&](double x) { o.ProgressEverySeconds = static_cast<int>(x); }};
    numeric["--memory-limit"] = {
        {64, 1048576}, true, [&](double x) { o.MemoryLimitMb = static_cast<std::uint64_t>(x); }};

    bool filesOnly = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Inputs are: everything after "--", an empty argument, a word without a leading dash, and
        // "-" itself, which stands for standard input.
        if (filesOnly || a.empty() || a[0] != '-' || a == "-") {
            o.Inputs.push_back(a);
            continue;
        }
        // The "--" marker is not kept as an input.
        if (a == "--") {
            filesOnly = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.Help = true;
            continue;
        }
        if (a == "--version") {
            o.Version = true;
            continue;
        }
        if (a == "--list-lenses") {
            o.ListLenses = true;
            continue;
        }
        if (a == "--list-cameras") {
            o.ListCameras = true;
            continue;
        }
        if (a == "--strict") {
            o.Strict = true;
            continue;
        }
        if (a == "--verbose") {
            o.Verbose = true;
            continue;
        }
        if (a == "--exact") {
            o.Exact = true;
            continue;
        }
        if (a == "--list-presets") {
            o.ListPresets = true;
            continue;
        }
        if (a == "--recursive") {
            o.Recursive = true;
            continue;
        }
        if (a == "--skip-existing") {
            o.SkipExisting = true;
            continue;
        }
        // --summarize takes no value; the reports it reads arrive as the inputs.
        if (a == "--summarize") {
            o.Summarize = true;
            continue;
        }

        // Every other option takes a value, as "--name value" or "--name=value".
        std::string name = a, value;
        // The split happens at the first '=', so "--name=a=b" gives value "a=b". The switches
        // above are compared whole, so a switch written with "=" (such as "--help=x") reaches this
        // point and is refused as unknown.
        const auto equals = a.find('=');
        if (equals != std::string::npos) {
            name = a.substr(0, equals);
            value = a.substr(equals + 1);
        }
        static const char* const kWordOptions[] = {"-o",      "--output", "--metadata",    "--bits", "--compression",
                                                   "--crop",  "--preset", "--save-preset", "--from", "--from0",
                                                   "--shard", "--report", "--progress",    "--name", "--format"};
        const CorrectionField* field = OptionField(name);
        // Known names are checked before a value is read, so an unknown option never consumes the
        // argument after it.
        const bool known = numeric.count(name) != 0 || field != nullptr ||
                           std::find(std::begin(kWordOptions), std::end(kWordOptions), name) != std::end(kWordOptions);
        if (!known) return fail("unknown option " + name + " (see --help)");
        if (equals == std::string::npos) {
            if (i + 1 >= arguments.size()) return fail("option " + a + " needs a value");
            // The next argument is taken even when it starts with a dash: "-o --verbose" writes to
            // a file named "--verbose".
            value = arguments[++i];
        }

        if (name == "-o" || name == "--output") {
            o.Output = value;
        } else if (value == "auto" && (name == "--lens" || name == "--camera" || name == "--focal")) {
            if (name == "--lens") v.LensPosition = 0, o.LensAuto = true;
            if (name == "--camera") o.Camera.reset();
            if (name == "--focal") v.FocalLength = Corrections{}.FocalLength, o.FocalAuto = true;
        } else if (const auto it = numeric.find(name); it != numeric.end()) {
            const NumericOption& n = it->second;
            double x;
            int whole = 0;
            // Whole options parse through ParseWhole and are then widened to double, so both kinds
            // meet the same range check. Example: "--quality 49" fails with "takes a whole number
            // from 50 to 100, not '49'".
            const bool readable = n.Whole ? ParseWhole(value, whole) : ParseNumber(value, x);
            if (n.Whole) x = whole;
            if (!readable || x < n.Limits.Low || x > n.Limits.High)
                return fail("option " + name + " takes " + (n.Whole ? "a whole number" : "a number") + " from " +
                            Describe(n.Limits) + ", not '" + value + "'");
            n.Store(x);
        } else if (name == "--preset") {
            // Options later on the line override the preset, because the arguments are applied in
            // order. presetCamera lets a later --lens drop the preset's camera.
            if (std::string problem = ApplyPreset(value, o); !problem.empty()) return fail(problem);
            presetCamera = true;
        } else if (name == "--save-preset" || name == "--from" || name == "--from0" || name == "--report") {
            // These four options refuse an empty value, as in "--report=". An empty "-o=" is
            // caught later by the no-output check.
            if (value.empty()) return fail("option " + name + " needs a value");
            // When both --from and --from0 are given, the last one decides the separator and the
            // file.
            if (name == "--from" || name == "--from0") o.FromNulSeparated = name == "--from0";
            (name == "--save-preset" ? o.SavePreset : name == "--report" ? o.Report : o.From) = value;
        } else if (name == "--shard") {
            const auto slash = value.find('/');
            int k = 0, n = 0;
            // Example: "2/4" gives Shard 2 of 4. "0/4", "5/4", "2" and "+1/2" are refused.
            if (slash == std::string::npos || !ParseCount(value.substr(0, slash), k) ||
                !ParseCount(value.substr(slash + 1), n) || n < 1 || k < 1 || k > n)
                return fail("option --shard takes K/N with 1 <= K <= N, not '" + value + "'");
            o.Shard = k;
            o.Shards = n;
        } else if (field && field->Kind == FieldKind::Projection) {
            // The value must match one of kProjectionWords exactly; the matching word's Kind is
            // stored through the field's member pointer.
            const auto word = std::find_if(std::begin(kProjectionWords), std::end(kProjectionWords),
                                           [&](const ProjectionWord& w) { return value == w.Word; });
            if (word == std::end(kProjectionWords))
                return fail("option " + name + " takes " + ProjectionWordList() + ", not '" + value + "'");
            v.*field->ProjectionMember = word->Kind;
        } else if ((field && field->Kind == FieldKind::Flag) || name == "--metadata") {
            bool flag;
            if (!OnOff(value, flag)) return fail("option " + name + " takes on or off, not '" + value + "'");
            (field ? v.*field->FlagMember : o.Metadata) = flag;
        } else if (name == "--name") {
            o.NamePattern = value;
        } else if (name == "--format") {
            // The extension is stored with its dot. "original" clears it, so each result keeps its
            // photo's format.
            if (value == "jpg" || value == "tif")
                o.FormatExtension = "." + value;
            else if (value == "original")
                o.FormatExtension.clear();
            else
                return fail("option --format takes jpg, tif or original, not '" + value + "'");
        } else if (name == "--progress") {
            if (value == "auto")
                o.ProgressStyle = CliOptions::Progress::Auto;
            else if (value == "bar")
                o.ProgressStyle = CliOptions::Progress::Bar;
            else if (value == "lines")
                o.ProgressStyle = CliOptions::Progress::Lines;
            else if (value == "none")
                o.ProgressStyle = CliOptions::Progress::None;
            else
                return fail("option --progress takes auto, bar, lines or none, not '" + value + "'");
        } else if (name == "--bits") {
            if (value == "8")
                o.Bits = OutputBits::Eight;
            else if (value == "16")
                o.Bits = OutputBits::Sixteen;
            else if (value == "original")
                o.Bits = OutputBits::Original;
            else
                return fail("option --bits takes 8, 16 or original, not '" + value + "'");
        } else if (name == "--compression") {
            if (value == "lzw")
                o.Lzw = true;
            else if (value == "none")
                o.Lzw = false;
            else
                return fail("option --compression takes lzw or none, not '" + value + "'");
        } else if (name == "--crop") {
            // "auto" and "inside" both set CropChoice::Auto and differ only in CropInside.
            // "entire" leaves CropInside as it was. CropChoice::Frame is never set here.
            if (value == "entire")
                o.Crop = CropChoice::Entire;
            else if (value == "auto" || value == "inside")
                o.Crop = CropChoice::Auto, o.Values.CropInside = value == "inside";
            else
                return fail("option --crop takes entire, auto or inside, not '" + value + "'");
        } else {
            // A known name that none of the branches above handles ends here as unknown.
            return fail("unknown option " + name + " (see --help)");
        }
    }

    // Listing, help, version and --save-preset return before the input and output checks, so they
    // need neither.
    if (o.Help || o.Version || o.ListLenses || o.ListCameras || o.ListPresets || !o.SavePreset.empty()) return result;
    // --summarize reads its reports from the inputs and skips the output checks below.
    if (o.Summarize) return o.Inputs.empty() ? fail("--summarize needs the reports to read") : result;
    if (!o.NamePattern.empty())
        if (const std::string problem = CheckNamePattern(o.NamePattern); !problem.empty())
            return fail("option --name: " + problem);
    if (o.Inputs.empty() && o.From.empty()) return fail("no photo given (see --help)");
    if (o.Output.empty()) return fail("no output given: add -o OUTPUT");
    // --progress-every turns an untouched Auto style into Lines; an explicit bar or none is kept.
    if (o.ProgressEverySeconds > 0 && o.ProgressStyle == CliOptions::Progress::Auto)
        o.ProgressStyle = CliOptions::Progress::Lines;
    // Exactly one input given on the line and no --from. Standard input and "-o -" each require
    // this, since both carry a single photo.
    const bool onePhoto = o.Inputs.size() == 1 && o.From.empty();
    if (std::find(o.Inputs.begin(), o.Inputs.end(), "-") != o.Inputs.end() && !onePhoto)
        return fail("the input - (standard input) is one photo, given alone");
    if (o.Output == "-" && !onePhoto) return fail("-o - sends one photo to standard output: give one photo");
    // --name names results inside an output folder, which standard output is not.
    if (o.Output == "-" && !o.NamePattern.empty()) return fail("-o -: --name names the results in an output folder");
    return result;
}

}  // namespace kelvaro::cli
