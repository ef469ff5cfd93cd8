// Nothing kelvaro-cli starts or makes outlives it: ExifTool ends with it whatever signal
// ends it, and the private folder of a metadata copy goes when the run is stopped.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CliRun.h"
#include "ScopedEnvironment.h"
#include "imageio/ChildProcess.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Empty for a process that is gone, even one that goes while it is read (the read then
// fails with "No such process", which the stream reports by throwing).
std::string ProcessFile(pid_t pid, const char* what) {
    try {
        std::ifstream in("/proc/" + std::to_string(pid) + "/" + what, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return {};
    }
}

// A child of `parent` whose command line holds `word`; 0 when there is none.
pid_t ChildRunning(pid_t parent, const std::string& word) {
    DIR* proc = opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        const std::string stat = ProcessFile(pid, "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != parent) continue;
        if (ProcessFile(pid, "cmdline").find(word) != std::string::npos) found = pid;
    }
    closedir(proc);
    return found;
}

bool Gone(pid_t pid) {
    const std::string stat = ProcessFile(pid, "stat");
    const std::size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat[close + 2] == 'Z');
}

pid_t StartCli(const std::vector<std::string>& arguments) {
    std::string error;
    const pid_t cli = StartProcess(KELVARO_CLI, arguments, ChildDescriptors{}, error);
    EXPECT_GT(cli, 0) << error;
    return cli;
}

struct CliChildren : CliRun {
    void SetUp() override {
        if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    }
};

TEST_F(CliChildren, ExifToolEndsWithTheProgramWhateverTheSignal) {
    fs::create_directory(folder.File("photos"));
    std::vector<std::string> tagging = {"-q", "-overwrite_original", "-Make=NIKON CORPORATION", "-Model=NIKON D7100"};
    for (int i = 0; i < 6; ++i) tagging.push_back(Photo("photos/p" + std::to_string(i) + ".jpg", 2400, 1600));
    // A camera without a lens text: the lens is asked of ExifTool's LensID.
    test::RunAndRead(FindExifTool(), tagging);
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t cli = StartCli({folder.File("photos"), "-o", folder.File("out-" + std::to_string(signal))});
        pid_t tool = 0;
        for (const auto until = Clock::now() + std::chrono::seconds(30); tool == 0 && Clock::now() < until;)
            tool = ChildRunning(cli, "stay_open");
        ASSERT_GT(tool, 0) << "ExifTool was never asked";
        kill(cli, signal);
        WaitForExit(cli);
        bool gone = false;
        for (const auto until = Clock::now() + std::chrono::seconds(10); !gone && Clock::now() < until;) {
            gone = Gone(tool);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(gone) << "ExifTool " << tool << " outlived kelvaro-cli";
        if (!gone) kill(tool, SIGKILL);
    }
}

TEST_F(CliChildren, AStoppedMetadataCopyLeavesNoPrivateFolder) {
    const std::string temporary = folder.File("tmp");
    fs::create_directory(temporary);
    const std::string photo = Photo("a%d.jpg", 3000, 2000);  // ExifTool needs a plain name for it
    bool stoppedDuringCopy = false;
    const test::ScopedEnvironment ownTemporary("TMPDIR", temporary);
    for (int attempt = 0; attempt < 5 && !stoppedDuringCopy; ++attempt) {
        const pid_t cli = StartCli({"--lens", "1", "--camera", "0", "--focal", "18", photo, "-o",
                                    folder.File("out" + std::to_string(attempt) + ".jpg")});
        for (const auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until && !stoppedDuringCopy;) {
            for (const auto& entry : fs::directory_iterator(temporary))
                if (entry.path().filename().string().rfind("kelvaro-exif-", 0) == 0) stoppedDuringCopy = true;
            if (stoppedDuringCopy) kill(cli, SIGTERM);
            if (Gone(cli)) break;
        }
        WaitForExit(cli);
    }
    if (!stoppedDuringCopy) GTEST_SKIP() << "the copy was never caught in progress";
    EXPECT_TRUE(fs::is_empty(temporary)) << fs::directory_iterator(temporary)->path();
}

TEST_F(CliRun, AHelperStoppedFromOutsideIsNotCalledADamagedFile) {
    const std::string photo = Photo("big.tif", 6000, 4000);
    std::string error;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ChildDescriptors descriptors;
    descriptors.Error = ends[1];
    const pid_t cli =
        StartProcess(KELVARO_CLI, {"--metadata", "off", photo, "-o", folder.File("out.jpg")}, descriptors, error);
    close(ends[1]);
    ASSERT_GT(cli, 0) << error;
    pid_t helper = 0;
    for (const auto until = Clock::now() + std::chrono::seconds(30); helper == 0 && Clock::now() < until && !Gone(cli);)
        helper = ChildRunning(cli, "kelvaro-decode");
    if (helper > 0) kill(helper, SIGKILL);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    const ExitStatus status = WaitForExit(cli);
    if (helper == 0 || status.Code == 0) GTEST_SKIP() << "the helper was never caught at work";
    EXPECT_EQ(status.Code, 1) << said;
    EXPECT_NE(said.find("stopped from outside"), std::string::npos) << said;
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
}

// A run killed while its result had a temporary name leaves that file; the next run of the
// folder removes it once its process is gone, never takes it for a result, and leaves
// alone the file of a write still going on.
TEST_F(CliRun, ANextRunClearsADeadRunsTemporaryFilesAndNeverTakesThemForResults) {
    fs::create_directories(folder.Path() / "in");
    fs::create_directories(folder.Path() / "out");
    Photo("in/a.jpg");
    Photo("in/b.jpg");
    const pid_t killed = test::StartWriteInProgress(KELVARO_INTERRUPTED_WRITE_HELPER, folder.File("out/a.jpg"));
    kill(killed, SIGKILL);
    WaitForExit(killed);
    const pid_t running = test::StartWriteInProgress(KELVARO_INTERRUPTED_WRITE_HELPER, folder.File("out/z.jpg"));
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path() / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(listing().size(), 2u);  // the dead write's file and the running one's

    Run({"--metadata", "off", "--skip-existing", "--progress", "lines", folder.File("in"), "-o", folder.File("out")});
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_NE(printed.find("2 written, 0 skipped"), std::string::npos) << printed;
    const std::vector<std::string> left = listing();
    ASSERT_EQ(left.size(), 3u) << "a.jpg, b.jpg and the running write's file";
    EXPECT_EQ(left[1], "a.jpg");
    EXPECT_EQ(left[2], "b.jpg");
    EXPECT_TRUE(left[0].ends_with(".tmp")) << left[0];
    kill(running, SIGTERM);
    WaitForExit(running);
    EXPECT_EQ(listing(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

}  // namespace
}  // namespace kelvaro
