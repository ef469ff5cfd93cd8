// A result is written completely or not at all, and an older file of that name survives
// a failed write.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <FreeImage.h>

#include <csignal>
#include <filesystem>

#include "TestImages.h"
#include "imageio/ChildProcess.h"
#include "imageio/ImageSaver.h"

namespace kelvaro {
namespace {

using test::FileSizeLimit;
using test::MakePattern24;
using test::ScratchFolder;

TEST(SafeSave, FailedWriteKeepsTheOlderFileAndLeavesNothingBehind) {
    for (const char* name : {"result.tif", "result.jpg"}) {
        ScratchFolder folder;
        const std::string path = folder.File(name);
        const int flags = std::string(name).ends_with(".jpg") ? JpegSaveFlags(100) : TiffSaveFlags(false);
        Bitmap older = MakePattern24(20, 20);
        ASSERT_TRUE(SaveImage(older, path, flags).Ok());
        const std::vector<char> before = test::ReadBytes(path);

        Bitmap bigger = MakePattern24(400, 300);  // far more than the limit below
        Status status;
        {
            FileSizeLimit limit(before.size() + 100);
            status = SaveImage(bigger, path, flags);
        }
        ASSERT_FALSE(status.Ok()) << name;
        EXPECT_NE(status.Error.find(path), std::string::npos) << status.Error;
        EXPECT_NE(status.Error.find("too large"), std::string::npos) << status.Error;
        EXPECT_EQ(test::ReadBytes(path), before) << name;
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{name}) << "no temporary file may stay";
    }
}

TEST(SafeSave, SuccessfulWriteReplacesTheOlderFileWhole) {
    ScratchFolder folder;
    const std::string path = folder.File("result.tif");
    Bitmap small = MakePattern24(10, 10);
    Bitmap large = MakePattern24(60, 50);
    ASSERT_TRUE(SaveImage(small, path, TiffSaveFlags(true)).Ok());
    ASSERT_TRUE(SaveImage(large, path, TiffSaveFlags(true)).Ok());
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"result.tif"});
    Bitmap reread(FreeImage_Load(FIF_TIFF, path.c_str()));
    EXPECT_EQ(reread.Width(), 60);
}

TEST(SafeSave, ReportsAMissingFolderOrAFolderInTheWay) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File("taken.jpg"));
    Bitmap image = MakePattern24(8, 8);
    const struct {
        std::string path;
        const char* because;
    } cases[] = {
        {folder.File("missing/result.jpg"), "No such file or directory"},
        {folder.File("taken.jpg"), "a folder of that name exists"},
    };
    for (const auto& c : cases) {
        const Status status = SaveImage(image, c.path, JpegSaveFlags(90));
        EXPECT_NE(status.Error.find(c.path), std::string::npos) << status.Error;
        EXPECT_NE(status.Error.find(c.because), std::string::npos) << status.Error;
    }
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"taken.jpg"});
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// Real signals to a process in the middle of a write: the unnamed temporary file cannot
// outlive it at all, and the named one is removed before the process ends with 128 + signal.
TEST(SafeSave, NothingOutlivesAWriteStoppedByASignal) {
    const struct {
        const char* kind;
        int signal;
        int exitCode;  // -1: ended by the signal itself
    } cases[] = {
        {"named", SIGINT, 130},
        {"named", SIGTERM, 143},
        {"unnamed", SIGTERM, 143},
        {"unnamed", SIGKILL, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.signal));
        ScratchFolder folder;
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ChildDescriptors descriptors;
        descriptors.Output = ends[1];
        std::string error;
        const pid_t child =
            StartProcess(KELVARO_INTERRUPTED_WRITE_HELPER, {folder.File("result.jpg"), c.kind}, descriptors, error);
        close(ends[1]);
        ASSERT_GT(child, 0) << error;
        char ready[6] = {};
        ASSERT_EQ(read(ends[0], ready, sizeof ready), 6);
        close(ends[0]);
        // The named temporary file is there while the write goes on; the unnamed one never is.
        EXPECT_EQ(folder.Listing().size(), std::string(c.kind) == "named" ? 1u : 0u);
        kill(child, c.signal);
        const ExitStatus status = WaitForExit(child);
        if (c.exitCode < 0) {
            EXPECT_EQ(status.Signal, c.signal) << status.Describe();
        } else {
            EXPECT_TRUE(status.Exited) << status.Describe();
            EXPECT_EQ(status.Code, c.exitCode);
        }
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kelvaro
