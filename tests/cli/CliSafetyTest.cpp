// kelvaro-cli loses nothing and hides nothing: no photo of a run is overwritten, damage is
// said or refused, a metadata copy that fails is an error, an interrupted run leaves only
// whole results, and what reaches the terminal is text.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "CliRun.h"
#include "ScopedEnvironment.h"
#include "imageio/ChildProcess.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a message without a final newline counts as zero lines. Used to
// check that a problem is reported in exactly one line.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// In every case X/a.jpg must be refused, because its result would replace either a photo of the
// run or the file linked from Y/a.jpg. All three photos must also stay byte for byte as they were.
TEST_F(CliRun, NoPhotoOfTheRunIsEverOverwritten) {
    // X/a.jpg and Y/a.jpg share a name; Z/c.jpg is reached through a link in Y as well.
    struct Case {
        const char* name;
        std::vector<std::string> inputs;
        std::string output;
        const char* linkInOutput;  // Y/a.jpg made a link to Z/c.jpg: "hard" or "symbolic"
    };
    // The first three cases vary which a.jpg comes first and whether folders are given. The last
    // two reach Z/c.jpg, itself an input, through a hard or symbolic link placed at X/a.jpg's
    // result path.
    const Case cases[] = {
        {"photo of the output folder after another of its name", {"X/a.jpg", "Y/a.jpg"}, "Y", nullptr},
        {"photo of the output folder first", {"Y/a.jpg", "X/a.jpg"}, "Y", nullptr},
        {"both folders", {"Y", "X"}, "Y", nullptr},
        {"output is a hard link to another photo", {"X/a.jpg", "Z/c.jpg"}, "Y", "hard"},
        {"output is a symbolic link to another photo", {"X/a.jpg", "Z/c.jpg"}, "Y", "symbolic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty scratch folder, so links and results left by the previous
        // case cannot interfere.
        fs::remove_all(folder.Path());
        for (const char* sub : {"X", "Y", "Z"}) fs::create_directories(folder.Path() / sub);
        // The sizes differ so that the photos' bytes differ, and any overwrite shows up in the
        // comparisons below.
        Photo("X/a.jpg", 120, 80);
        Photo("Z/c.jpg", 90, 60);
        if (c.linkInOutput == nullptr) {
            Photo("Y/a.jpg", 60, 40);
        } else if (std::string(c.linkInOutput) == "hard") {
            // A hard link shares Z/c.jpg's data, so writing Y/a.jpg in place would change Z/c.jpg
            // too.
            fs::create_hard_link(folder.File("Z/c.jpg"), folder.File("Y/a.jpg"));
        } else {
            // Writing through the symbolic link would likewise change Z/c.jpg.
            fs::create_symlink(folder.File("Z/c.jpg"), folder.File("Y/a.jpg"));
        }
        // y is read through the link, so in the two link cases it holds Z/c.jpg's bytes.
        const auto x = test::ReadBytes(folder.File("X/a.jpg"));
        const auto y = test::ReadBytes(folder.File("Y/a.jpg"));
        const auto z = test::ReadBytes(folder.File("Z/c.jpg"));

        std::vector<std::string> args = {"--metadata", "off"};
        for (const std::string& input : c.inputs) args.push_back(folder.File(input));
        args.insert(args.end(), {"-o", folder.File(c.output)});
        Run(args);
        EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
        // The refusal names X/a.jpg whatever the input order, including when Y/a.jpg is listed
        // first.
        EXPECT_NE(printed.find("X/a.jpg: its result would replace"), std::string::npos) << printed;
        EXPECT_EQ(test::ReadBytes(folder.File("X/a.jpg")), x);
        EXPECT_EQ(test::ReadBytes(folder.File("Y/a.jpg")), y);
        EXPECT_EQ(test::ReadBytes(folder.File("Z/c.jpg")), z);
    }
}

// A JPG of the test pattern with 5 stray bytes before its quantisation tables: the decoder
// gets past them and says so.
std::vector<char> WithJunkBeforeTables(std::vector<char> jpeg) {
    // The loop starts at 2 to step over the start-of-image marker and stops one short of the end
    // so that jpeg[i + 1] stays in range. The first FF DB pair found begins a quantisation-table
    // segment.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xDB) {
            // The five bytes go directly before the marker, so the decoder meets stray data where
            // it expects a segment.
            jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(i), {'j', 'u', 'n', 'k', '!'});
            return jpeg;
        }
    }
    // The missing marker is reported as a test failure, and the JPG is returned unchanged so the
    // caller can carry on.
    ADD_FAILURE() << "no quantisation table";
    return jpeg;
}

// Separates damage the decoder gets past, which is a warning by default and a refusal with
// --strict, from a cut file, which is refused even without --strict.
TEST_F(CliRun, DamageIsSaidAndAnIncompletePictureIsRefused) {
    const std::vector<char> whole = test::ReadBytes(Photo("whole.jpg", 320, 240));
    // The first half keeps the headers but loses the rest of the picture data.
    test::WriteBytes(folder.File("cut.jpg"), std::vector<char>(whole.begin(), whole.begin() + whole.size() / 2));
    test::WriteBytes(folder.File("junk.jpg"), WithJunkBeforeTables(whole));
    struct Case {
        const char* photo;
        bool strict;
        int exitCode;
        const char* says;  // empty: nothing at all
        bool written;
    };
    const Case cases[] = {
        {"whole.jpg", true, 0, "", true},
        {"cut.jpg", false, cli::kExitPhotosRefused, "the picture is incomplete: decoding stopped", false},
        {"junk.jpg", false, 0, "warning: ", true},
        {"junk.jpg", true, cli::kExitPhotosRefused, "the file is damaged (Corrupt JPEG data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + (c.strict ? " --strict" : ""));
        // The previous case's result is removed, so the written check reflects only this run.
        fs::remove(folder.File("out.jpg"));
        std::vector<std::string> args = {"--metadata", "off", folder.File(c.photo), "-o", folder.File("out.jpg")};
        if (c.strict) args.insert(args.begin(), "--strict");
        Run(args);
        EXPECT_EQ(exitCode, c.exitCode) << printed;
        // An empty says means the run must print nothing. Otherwise it must print exactly one line
        // with the prefix, the photo's path and the expected words.
        if (*c.says == '\0') {
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(Lines(printed), 1u) << printed;
            EXPECT_EQ(printed.rfind("kelvaro-cli: ", 0), 0u) << printed;
            EXPECT_NE(printed.find(folder.File(c.photo)), std::string::npos) << printed;
            EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
        }
        EXPECT_EQ(fs::exists(folder.File("out.jpg")), c.written);
    }
}

// The copy fails here while the pixels are written, and the run must report it with status 3. The
// result must hold whole pixels and no Make tag, and exiftool must leave no temporary file behind.
TEST_F(CliRun, MetadataGoesInBeforeTheResultIsPublishedAndAFailedCopyIsAnError) {
    if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    const std::string photo = Photo("photo.jpg", 160, 120);
    // 200 KB of XMP: far more than the pixels of the result.
    std::ofstream(folder.File("long.txt")) << std::string(200000, 'k');
    int code = -1;
    // The -TAG<=FILE form sets the XMP description from long.txt's contents, alongside a Make tag.
    test::RunAndRead(
        FindExifTool(),
        {"-q", "-overwrite_original", "-Make=Kelvaro Test", "-XMP-dc:Description<=" + folder.File("long.txt"), photo},
        &code);
    ASSERT_EQ(code, 0);

    Run({photo, "-o", folder.File("with.jpg")});
    ASSERT_EQ(exitCode, 0) << printed;
    // A normal run copies the metadata, so with.jpg's size includes the large description.
    EXPECT_EQ(test::ExifToolTags(folder.File("with.jpg"), {"Make"})[0], "Kelvaro Test");

    {
        // Room for the pixels, not for the metadata: as a disk filling up during the copy.
        test::FileSizeLimit limit(fs::file_size(folder.File("with.jpg")) / 2);
        // The limit lasts only until the end of this block, so the checks below are not bound by
        // it.
        Run({photo, "-o", folder.File("full.jpg")});
    }
    // The failed copy ends the run with status 3 even though the result itself was written.
    EXPECT_EQ(exitCode, 3) << printed;
    EXPECT_NE(printed.find("Metadata not copied to " + folder.File("full.jpg")), std::string::npos) << printed;
    EXPECT_EQ(Read(folder.File("full.jpg")).width, 160) << "the pixels are still written, whole";
    EXPECT_EQ(test::ExifToolTags(folder.File("full.jpg"), {"Make"})[0], "-");
    // exiftool's own temporary files, whose names contain exiftool_tmp, must not be left in the
    // folder.
    for (const std::string& name : folder.Listing()) EXPECT_EQ(name.find("exiftool_tmp"), std::string::npos) << name;
}

// ExifTool processes started by `parent` that are running now.
int ExifToolsOf(pid_t parent) {
    // Reads each /proc/<pid>/stat file. Entries that are not processes, or that vanish between
    // listing and reading, fail the parse and are skipped.
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        pid_t ppid = 0;
        // The first four fields are the pid, the command name in parentheses, the state and the
        // parent pid.
        if (!(stat >> pid >> name >> state >> ppid)) continue;
        // The bool adds 1 for each child of parent whose command name is exiftool.
        count += ppid == parent && name == "(exiftool)";
    }
    return count;
}

// Samples /proc every 3 ms while a two-job run lasts and keeps the largest count of exiftool
// children seen. At least one shows that the sampling caught a copy, and at most two shows that no
// more run than there are jobs.
TEST_F(CliRun, NoMoreExifToolsAtOnceThanJobs) {
    if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    fs::create_directory(folder.Path() / "in");
    for (int i = 0; i < 8; ++i) Photo("in/" + std::to_string(i) + ".jpg", 64, 48);
    std::string error;
    const pid_t child =
        StartProcess(KELVARO_CLI, {"--jobs", "2", folder.File("in"), "-o", folder.File("out")}, {}, error);
    ASSERT_GT(child, 0) << error;
    int most = 0;
    std::optional<ExitStatus> ended;
    // WaitForExitUntil returns nothing while the child is still running at the deadline, so the
    // loop samples between waits and stops once it holds the exit status.
    while (!(ended = WaitForExitUntil(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(3))))
        most = std::max(most, ExifToolsOf(child));
    EXPECT_EQ(ended->Code, 0);
    EXPECT_GE(most, 1) << "the copies were seen";
    EXPECT_LE(most, 2);
}

// ExifTool's start-up (Perl loading its modules) costs more than correcting a small
// photo: a worker starts one ExifTool for all its photos, not one per photo.
TEST_F(CliRun, AWorkerStartsOneExifToolForAllItsPhotos) {
    if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    fs::create_directories(folder.Path() / "in");
    fs::create_directories(folder.Path() / "tools");
    for (int i = 0; i < 6; ++i) Photo("in/" + std::to_string(i) + ".jpg", 64, 48);
    const std::string log = folder.File("starts.log");
    // A wrapper named exiftool logs its first argument to starts.log and then runs the real
    // exiftool with all the arguments, so every start leaves exactly one line.
    std::ofstream(folder.File("tools/exiftool"))
        << "#!/bin/sh\necho \"$1\" >> '" << log << "'\nexec '" << FindExifTool() << "' \"$@\"\n";
    // owner_all makes the wrapper executable for the test's own user.
    fs::permissions(folder.File("tools/exiftool"), fs::perms::owner_all);
    // An unset PATH is treated as empty.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        // The log and the results are cleared, so each job count starts from zero and every photo
        // is written again.
        fs::remove(log);
        fs::remove_all(folder.Path() / "out");
        {
            // The wrapper is put first on PATH for the duration of this block only.
            const test::ScopedEnvironment ownTools("PATH", folder.File("tools") + ":" + path);
            Run({"--jobs", std::to_string(jobs), folder.File("in"), "-o", folder.File("out")});
        }
        EXPECT_EQ(exitCode, 0) << printed;
        std::ifstream starts(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(starts, line);) lines.push_back(line);
        // Exactly one start per job, each in exiftool's -stay_open mode, in which one process
        // serves many commands: one line for one job, two lines for two.
        EXPECT_EQ(lines, std::vector<std::string>(jobs, "-stay_open"));
        for (int i = 0; i < 6; ++i) {
            const std::string result = folder.File("out/" + std::to_string(i) + ".jpg");
            // All six results must carry ExifImageWidth 64, so metadata reached every photo even
            // though processes were shared.
            EXPECT_EQ(test::ExifToolTags(result, {"ExifImageWidth"})[0], "64") << result;
        }
    }
}

TEST_F(CliRun, AFullDiskGivesOneClearErrorAndNoLibraryChatter) {
    const std::string photo = Photo("photo.jpg", 400, 300);
    // Room for the decoded pixels (3 bytes each, in shared memory, which counts too), not
    // for the uncompressed 16-bit TIFF (6 bytes each): libtiff fails strip after strip.
    {
        // 400 by 300 pixels at 4 bytes each is 480000 bytes. That is above the 360000 bytes of
        // 3-byte decoded pixels and below the 720000 bytes of the 6-byte TIFF.
        test::FileSizeLimit limit(400 * 300 * 4);
        Run({"--metadata", "off", "--bits", "16", "--compression", "none", photo, "-o", folder.File("out.tif")});
    }
    // The output is a single line with no library chatter, and it carries the system's "File too
    // large" error caused by the size limit.
    EXPECT_EQ(exitCode, 1) << printed;
    EXPECT_EQ(Lines(printed), 1u) << printed;
    EXPECT_EQ(printed.rfind("kelvaro-cli: Cannot write " + folder.File("out.tif") + ": File too large", 0), 0u)
        << printed;
    // No partial TIFF is left behind.
    EXPECT_FALSE(fs::exists(folder.File("out.tif")));
}

TEST_F(CliRun, InterruptedRunsEndWithTheSignalsCodeAndLeaveOnlyWholeResults) {
    fs::create_directory(folder.Path() / "in");
    // Six large uncompressed deep TIFFs make each result slow enough to be stopped part way
    // through.
    for (int i = 0; i < 6; ++i) Photo("in/" + std::to_string(i) + ".tif", 1600, 1200, true);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::remove_all(folder.Path() / "out");
        std::string error;
        const pid_t child = StartProcess(
            KELVARO_CLI, {"--metadata", "off", "--compression", "none", folder.File("in"), "-o", folder.File("out")},
            {}, error);
        ASSERT_GT(child, 0) << error;
        // Stopped while the second result is being made, once the first is in place.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits up to 60 seconds for the first result to appear, then 150 ms more so the second is
        // under way when the signal arrives.
        while (!fs::exists(folder.File("out/0.tif")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        kill(child, signal);
        const ExitStatus status = WaitForExit(child);
        EXPECT_TRUE(status.Exited) << status.Describe();
        // The run exits normally with 128 plus the signal number, as a shell reports a signal: 130
        // for SIGINT and 143 for SIGTERM.
        EXPECT_EQ(status.Code, 128 + signal);
        const std::vector<std::string> left = [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder.Path() / "out"))
                names.push_back(entry.path().filename().string());
            return names;
        }();
        // Fewer than six results shows that the signal came before the end of the run.
        EXPECT_LT(left.size(), 6u) << "the run was stopped before its end";
        for (const std::string& name : left) {
            // A leading dot would mark a hidden leftover, and none may remain after the
            // interruption.
            EXPECT_NE(name[0], '.') << name;
            const LoadedPhoto result = LoadPhoto(folder.File("out/" + name));
            // Every file that remains must load with neither an error nor a damage warning.
            EXPECT_TRUE(result.Ok() && !result.Damaged()) << name << ": " << result.Error << result.Warning;
        }
    }
}

// Replacing an existing result keeps its mode bits. A read-only result (0444) is refused with
// status 1 and left byte for byte as it was.
TEST_F(CliRun, ReplacedFilesKeepTheirPermissionsAndReadOnlyOnesAreLeftAlone) {
    const std::string photo = Photo("photo.jpg");
    struct Case {
        mode_t mode;
        int exitCode;
    };
    for (const Case c : {Case{0600, 0}, Case{0640, 0}, Case{0444, 1}}) {
        SCOPED_TRACE(c.mode);
        const std::string target = folder.File("result.jpg");
        fs::remove(target);
        // Before each case a small photo takes the result's place and is then given the mode under
        // test.
        Photo("result.jpg", 20, 20);
        chmod(target.c_str(), c.mode);
        const auto before = test::ReadBytes(target);
        Run({"--metadata", "on", photo, "-o", target});
        EXPECT_EQ(exitCode, c.exitCode) << printed;
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        if (c.exitCode != 0) {
            EXPECT_NE(printed.find("the existing file may not be written"), std::string::npos) << printed;
            EXPECT_EQ(test::ReadBytes(target), before);
        }
    }
}

TEST_F(CliRun, NamesAsLongAsTheFolderAllows) {
    const std::string photo = Photo("photo.jpg");
    for (const std::size_t length : {227u, 255u}) {
        for (const char* extension : {".jpg", ".tif"}) {
            // Subtracting 4 leaves room for the four-character extension, so each whole name is
            // exactly length characters long (227 or 255).
            const std::string name = std::string(length - 4, 'n') + extension;
            Run({photo, "-o", folder.File(name)});
            EXPECT_EQ(exitCode, 0) << length << extension << ": " << printed;
            EXPECT_EQ(Read(folder.File(name)).width, 240);
        }
    }
}

TEST_F(CliRun, ControlCharactersInNamesReachTheTerminalAsText) {
    // The name holds an escape sequence that clears the screen and a bell character.
    const std::string name = folder.File("clear\x1b[2Jscreen\x07.jpg");
    std::ofstream(name) << "not a photo";
    Run({"--metadata", "off", name, "-o", folder.File("out.jpg")});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused);
    // Neither raw byte may be printed. They must appear escaped as \x1B and \x07, with the rest of
    // the name kept.
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x07'), std::string::npos) << printed;
    EXPECT_NE(printed.find("clear\\x1B[2Jscreen\\x07.jpg"), std::string::npos) << printed;
}

// With the memory limit, four requested jobs are cut to two and the cut is reported. Without the
// limit all four run and nothing is printed.
TEST_F(CliRun, JobsAreCappedByTheMemoryLimitAndTheCapIsSaidOnce) {
    fs::create_directory(folder.Path() / "in");
    for (int i = 0; i < 4; ++i) Photo("in/" + std::to_string(i) + ".jpg", 1500, 1000);
    // Each photo of 1.5 megapixels may need about 27 MB: two fit into 64 MB.
    Run({"--metadata", "off", "--memory-limit", "64", "--jobs", "4", folder.File("in"), "-o", folder.File("out")});
    EXPECT_EQ(exitCode, 0) << printed;
    // The note opens the output and is its only line, so it is said once rather than once per
    // photo or per job.
    EXPECT_EQ(printed.rfind("kelvaro-cli: running 2 jobs instead of 4: ", 0), 0u) << printed;
    EXPECT_EQ(Lines(printed), 1u) << printed;
    Run({"--metadata", "off", "--jobs", "4", folder.File("in"), "-o", folder.File("out2")});
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace kelvaro
