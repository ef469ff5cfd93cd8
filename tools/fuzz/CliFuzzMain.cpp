// kelvaro-cli-fuzz: damages copies of real JPG and TIFF photos and runs kelvaro-cli on each,
// to show that a damaged photo never crashes it, hangs it or takes memory without bound,
// and that every damaged photo it writes is named. Run on demand (not by ctest):
//
//   kelvaro-cli-fuzz TESTDATA_FOLDER KELVARO_CLI WORK_FOLDER [COUNT [SEED]]
//
// COUNT mutants (600) from SEED (12), so a run can be repeated exactly. Each mutant is one
// of: a few bytes changed anywhere, bytes of the first 2 KB (where the sizes and layout
// are declared) changed, a 16- or 32-bit number of the first 2 KB made large, the file cut
// short, or a stretch of it removed; and aimed at the headers' fields: a TIFF's width or
// height made large, given another integer type or repeated (an entry of the directory
// turned into a second width or height), its compression swapped for another codec; a
// JPEG's frame size made large behind garbage bytes or many comment segments put before
// its frame header. Every run is timed and its peak memory (kelvaro-cli
// and its decode helper) read from the kernel. The outcome of each:
//   refused   exit 1 and a reason, nothing written
//   reported  written, exit 0, with a warning naming the file
//   silent    written, exit 0, nothing said; split by whether the result equals that of the
//             sound photo (the change hit bytes that do not reach the pixels) or not
//   crash     ended by a signal or with an unexpected exit code
// Mutants whose result differs silently are the ones no decoder noticed; their names are
// listed, and they and crashing mutants are kept in WORK_FOLDER to be looked at.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kHangSeconds = 30;
constexpr double kSlowSeconds = 2.0;       // a refusal ought to come at once
constexpr long kMostKilobytes = 1L << 20;  // 1 GB

std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Run {
    bool signalled = false;
    int code = -1;
    double seconds = 0;
    long peakKilobytes = 0;
    std::string said;
};

// Runs the program with its standard error into a file; kills it after twice the hang time.
Run RunProgram(const std::vector<std::string>& arguments, const fs::path& errors) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2 * kHangSeconds)) kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.signalled = WIFSIGNALED(status);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    const std::vector<char> said = ReadAll(errors);
    run.said.assign(said.begin(), said.end());
    return run;
}

// The first directory of a classic TIFF: where each 12-byte entry starts, and the byte order.
struct TiffDirectory {
    bool bigEndian = false;
    std::vector<std::size_t> entries;
};

std::uint32_t Number(const std::vector<char>& bytes, std::size_t at, int size, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : size - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

void Put(std::vector<char>& bytes, std::size_t at, std::uint32_t value, int size, bool bigEndian) {
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

bool ReadTiffDirectory(const std::vector<char>& bytes, TiffDirectory& directory) {
    if (bytes.size() < 8) return false;
    directory.bigEndian = bytes[0] == 'M';
    if (!(bytes[0] == 'I' && bytes[1] == 'I') && !(bytes[0] == 'M' && bytes[1] == 'M')) return false;
    if (Number(bytes, 2, 2, directory.bigEndian) != 42) return false;
    const std::size_t at = Number(bytes, 4, 4, directory.bigEndian);
    if (at + 2 > bytes.size()) return false;
    const std::size_t count = Number(bytes, at, 2, directory.bigEndian);
    for (std::size_t i = 0; i < count && at + 2 + (i + 1) * 12 <= bytes.size(); ++i)
        directory.entries.push_back(at + 2 + i * 12);
    return !directory.entries.empty();
}

// An edit of a TIFF directory's fields; empty when the file has no directory to edit.
std::string MutateTiffFields(std::vector<char>& bytes, std::mt19937& random) {
    TiffDirectory d;
    if (!ReadTiffDirectory(bytes, d)) return {};
    const bool big = d.bigEndian;
    auto entryOf = [&](std::uint16_t tag) -> std::size_t {
        for (std::size_t at : d.entries)
            if (Number(bytes, at, 2, big) == tag) return at;
        return 0;
    };
    // The value of a one-value entry: SHORT in the first two bytes of the field, LONG in all four.
    auto setValue = [&](std::size_t at, std::uint16_t type, std::uint32_t value) {
        Put(bytes, at + 2, type, 2, big);
        Put(bytes, at + 4, 1, 4, big);
        Put(bytes, at + 8, 0, 4, big);
        Put(bytes, at + 8, value, type == 3 || type == 8 ? 2 : 4, big);
    };
    const std::uint16_t sizeTag = random() % 2 ? 256 : 257;
    const std::uint32_t large = random() % 2 ? 20000 + random() % 45000 : 30000;
    switch (random() % 4) {
    case 0: {
        const std::size_t at = entryOf(sizeTag);
        if (at == 0) return {};
        setValue(at, random() % 2 ? 4 : 3, large);
        return "TIFF size made large";
    }
    case 1: {
        const std::size_t at = entryOf(sizeTag);
        if (at == 0) return {};
        const std::uint16_t types[] = {1, 6, 8, 9, 16, 17};
        const std::uint16_t type = types[random() % 6];
        setValue(at, type, type == 1 || type == 6 ? 200 : large);
        return "TIFF size of type " + std::to_string(type);
    }
    case 2: {
        // An entry that is not the size becomes a second one, of another value.
        std::vector<std::size_t> others;
        for (std::size_t at : d.entries) {
            const std::uint32_t tag = Number(bytes, at, 2, big);
            if (tag != 256 && tag != 257 && tag != 273 && tag != 279) others.push_back(at);
        }
        if (others.empty()) return {};
        const std::size_t at = others[random() % others.size()];
        Put(bytes, at, sizeTag, 2, big);
        setValue(at, 4, large);
        return "TIFF size given twice";
    }
    default: {
        const std::size_t at = entryOf(259);
        if (at == 0) return {};
        const std::uint16_t codecs[] = {1, 2, 3, 4, 5, 7, 8, 32773, 32946, 34925, 50000, 50001, 34887};
        setValue(at, 3, codecs[random() % 13]);
        return "TIFF codec swapped";
    }
    }
}

// Garbage before a JPEG's frame header, whose size is made large; empty without a frame header.
std::string MutateJpegMarkers(std::vector<char>& bytes, std::mt19937& random) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return {};
    std::size_t frame = 0;
    for (std::size_t i = 2; i + 9 < bytes.size() && frame == 0; ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2))
            frame = i;
    }
    if (frame == 0) return {};
    const std::uint32_t side = 20000 + random() % 45000;
    Put(bytes, frame + 5, side, 2, true);
    Put(bytes, frame + 7, side, 2, true);
    std::vector<char> before;
    std::string how;
    switch (random() % 3) {
    case 0:
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            before.push_back(static_cast<char>(random() % 0xFF));
        how = "JPEG garbage before the frame";
        break;
    case 1:
        before = {'\xFF', '\x00', '\xFF', '\xFF'};
        how = "JPEG fill and stuffed bytes before the frame";
        break;
    default:
        for (int n = 0; n < 100001; ++n) before.insert(before.end(), {'\xFF', '\xFE', '\x00', '\x02'});
        how = "JPEG comments before the frame";
        break;
    }
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(frame), before.begin(), before.end());
    return how;
}

std::string Mutate(std::vector<char>& bytes, std::mt19937& random) {
    if (random() % 3 == 0) {
        const std::string how = random() % 2 ? MutateTiffFields(bytes, random) : MutateJpegMarkers(bytes, random);
        if (!how.empty()) return how;
    }
    const auto pick = [&random](std::size_t below) {
        return below == 0 ? 0 : static_cast<std::size_t>(random() % below);
    };
    const std::size_t size = bytes.size();
    const std::size_t head = std::min<std::size_t>(size, 2048);
    switch (random() % 5) {
    case 0: {
        const int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) bytes[pick(size)] = static_cast<char>(random());
        return "bytes anywhere";
    }
    case 1: {
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i) bytes[pick(head)] = static_cast<char>(random());
        return "header bytes";
    }
    case 2: {
        const std::size_t at = pick(head > 4 ? head - 4 : 1);
        const int width = random() % 2 ? 2 : 4;
        for (int i = 0; i < width && at + i < size; ++i) bytes[at + i] = static_cast<char>(i == 0 ? 0x7F : 0xFF);
        return "large number";
    }
    case 3: bytes.resize(1 + pick(size - 1)); return "cut short";
    default: {
        const std::size_t at = pick(size);
        const std::size_t length = std::min(size - at, 1 + pick(std::max<std::size_t>(size / 16, 1)));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        return "stretch removed";
    }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kelvaro-cli-fuzz TESTDATA_FOLDER KELVARO_CLI WORK_FOLDER [COUNT [SEED]]\n");
        return 2;
    }
    const fs::path testdata = argv[1];
    const std::string cli = fs::absolute(argv[2]).string();
    const fs::path work = fs::absolute(argv[3]);
    const int count = argc > 4 ? std::atoi(argv[4]) : 600;
    const unsigned seed = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 12u;

    std::vector<fs::path> photos;
    for (const auto& entry : fs::recursive_directory_iterator(testdata)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && (extension == ".jpg" || extension == ".tif" || extension == ".tiff"))
            photos.push_back(entry.path());
    }
    std::sort(photos.begin(), photos.end());
    fs::create_directories(work);

    // What each sound photo gives, to tell a mutant that changed nothing from one that did.
    std::map<fs::path, std::vector<char>> soundResults;
    for (const fs::path& photo : photos) {
        const fs::path output = work / ("sound" + photo.extension().string());
        fs::remove(output);
        RunProgram({cli, "--metadata", "off", photo.string(), "-o", output.string()}, work / "errors.txt");
        soundResults[photo] = fs::exists(output) ? ReadAll(output) : std::vector<char>{};
    }

    std::mt19937 random(seed);
    int refusedAnyway = 0;  // the sound photo is refused as well (a format or depth that cannot be read)
    int refused = 0, reported = 0, silentSame = 0, silentDifferent = 0, crashes = 0, hangs = 0, large = 0, slow = 0;
    double slowest = 0;
    long peakMost = 0;
    std::vector<std::string> silentNames, crashNames;
    for (int i = 0; i < count; ++i) {
        const fs::path& photo = photos[random() % photos.size()];
        std::vector<char> bytes = ReadAll(photo);
        if (bytes.size() < 2) continue;
        const std::string how = Mutate(bytes, random);
        const std::string name = "mutant-" + std::to_string(i) + photo.extension().string();
        const fs::path input = work / name;
        const fs::path output = work / ("result-" + name);
        WriteAll(input, bytes);
        fs::remove(output);
        const Run run =
            RunProgram({cli, "--metadata", "off", input.string(), "-o", output.string()}, work / "errors.txt");
        slowest = std::max(slowest, run.seconds);
        peakMost = std::max(peakMost, run.peakKilobytes);
        if (run.seconds > kHangSeconds) ++hangs;
        if (run.seconds > kSlowSeconds) ++slow;
        if (run.peakKilobytes > kMostKilobytes) ++large;
        const std::string label = name + " (" + photo.filename().string() + ", " + how + ")";
        if (run.signalled || (run.code != 0 && run.code != 1)) {
            ++crashes;
            crashNames.push_back(label + ": " + std::to_string(run.code));
        } else if (run.code == 1) {
            ++refused;
            refusedAnyway += soundResults[photo].empty() ? 1 : 0;
        } else if (!run.said.empty()) {
            ++reported;
        } else if (ReadAll(output) == soundResults[photo]) {
            ++silentSame;
        } else {
            ++silentDifferent;
            silentNames.push_back(label);
            continue;  // the mutant stays to be looked at
        }
        fs::remove(output);
        if (run.code == 0 || run.code == 1) fs::remove(input);  // crashes stay as well
    }

    std::printf("mutants: %d (seed %u) of %zu photos\n", count, seed, photos.size());
    std::printf(
        "crashes: %d\nhangs over %d s: %d (slowest run %.1f s)\nruns over %.0f s: %d\nruns over 1 GB: %d (largest %.0f "
        "MB)\n",
        crashes, kHangSeconds, hangs, slowest, kSlowSeconds, slow, large, static_cast<double>(peakMost) / 1024.0);
    std::printf(
        "refused: %d (of which %d from photos refused when sound)\nwritten and reported: %d\nwritten silently, result "
        "as from the sound photo: %d\n"
        "written silently, result differs: %d\n",
        refused, refusedAnyway, reported, silentSame, silentDifferent);
    for (const std::string& name : crashNames) std::printf("  crash: %s\n", name.c_str());
    for (const std::string& name : silentNames) std::printf("  silent: %s\n", name.c_str());
    return crashes == 0 && hangs == 0 && large == 0 ? 0 : 1;
}
