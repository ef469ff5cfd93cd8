// A result is written completely or not at all, and an older file of that name survives
// a failed write.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <FreeImage.h>

#include <csignal>
#include <filesystem>

#include "TestImages.h"
#include "imageio/ImageSaver.h"

namespace kelvaro {
namespace {

using test::MakePattern24;
using test::ScratchFolder;

// Makes every write past `bytes` fail with "File too large", as a full disk would,
// for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(SafeSave, FailedWriteKeepsTheOlderFileAndLeavesNothingBehind) {
    for (const char* name : {"result.tif", "result.jpg"}) {
        ScratchFolder folder;
        const std::string path = folder.File(name);
        const int flags = std::string(name).ends_with(".jpg") ? JpegSaveFlags(100) : TiffSaveFlags(false);
        Bitmap older = MakePattern24(20, 20);
        ASSERT_TRUE(SaveImage(older, path, flags).ok());
        const std::vector<char> before = test::ReadBytes(path);

        Bitmap bigger = MakePattern24(400, 300);  // far more than the limit below
        Status status;
        {
            FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 100);
            status = SaveImage(bigger, path, flags);
        }
        ASSERT_FALSE(status.ok()) << name;
        EXPECT_NE(status.error.find(path), std::string::npos) << status.error;
        EXPECT_NE(status.error.find("too large"), std::string::npos) << status.error;
        EXPECT_EQ(test::ReadBytes(path), before) << name;
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{name}) << "no temporary file may stay";
    }
}

TEST(SafeSave, SuccessfulWriteReplacesTheOlderFileWhole) {
    ScratchFolder folder;
    const std::string path = folder.File("result.tif");
    Bitmap small = MakePattern24(10, 10);
    Bitmap large = MakePattern24(60, 50);
    ASSERT_TRUE(SaveImage(small, path, TiffSaveFlags(true)).ok());
    ASSERT_TRUE(SaveImage(large, path, TiffSaveFlags(true)).ok());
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
        EXPECT_NE(status.error.find(c.path), std::string::npos) << status.error;
        EXPECT_NE(status.error.find(c.because), std::string::npos) << status.error;
    }
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"taken.jpg"});
}

}  // namespace
}  // namespace kelvaro
