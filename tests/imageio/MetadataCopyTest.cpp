// The metadata copy with the real exiftool: tags and the ICC profile arrive, the embedded
// thumbnail does not, and no character in a file name can split or alter the command.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

void PutBigEndian(std::vector<char>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

void PutText(std::vector<char>& bytes, std::size_t at, const std::string& text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A small but well-formed display profile whose description names it.
std::vector<char> MakeIccProfile(const std::string& description) {
    const std::size_t tagAt = 144;
    const std::size_t tagSize = 12 + description.size() + 1 + 8 + 3 + 67;
    std::vector<char> icc((tagAt + tagSize + 3) & ~std::size_t{3}, 0);
    PutBigEndian(icc, 0, static_cast<std::uint32_t>(icc.size()));
    PutBigEndian(icc, 8, 0x02100000);
    PutText(icc, 12, "mntrRGB XYZ ");
    PutText(icc, 36, "acsp");
    PutBigEndian(icc, 68, 0x0000F6D6);  // D50 white point
    PutBigEndian(icc, 72, 0x00010000);
    PutBigEndian(icc, 76, 0x0000D32D);
    PutBigEndian(icc, 128, 1);
    PutText(icc, 132, "desc");
    PutBigEndian(icc, 136, static_cast<std::uint32_t>(tagAt));
    PutBigEndian(icc, 140, static_cast<std::uint32_t>(tagSize));
    PutText(icc, tagAt, "desc");
    PutBigEndian(icc, tagAt + 8, static_cast<std::uint32_t>(description.size() + 1));
    PutText(icc, tagAt + 12, description);
    return icc;
}

std::string Tag(const std::string& file, const std::string& tag) { return test::ExifToolTags(file, {tag})[0]; }

class MetadataCopy : public testing::Test {
protected:
    void SetUp() override {
        if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
        // Relative names are the risky ones: "-x.jpg" given bare would read as an option.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
    }
    void TearDown() override {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
    }

    // A photo with camera tags, an ICC profile and an embedded thumbnail.
    void MakeSource(const std::string& name) {
        Bitmap photo = test::MakePattern24(64, 48);
        Bitmap thumbnail = test::MakePattern24(16, 12);
        ASSERT_TRUE(SaveImage(photo, folder_.File(name), JpegSaveFlags(90)).ok());
        ASSERT_TRUE(SaveImage(thumbnail, folder_.File("thumb.jpg"), JpegSaveFlags(90)).ok());
        test::WriteBytes(folder_.File("profile.icc"), MakeIccProfile("Kelvaro Test RGB"));
        int exitCode = -1;
        test::RunAndRead(FindExifTool(),
                         {"-q", "-overwrite_original", "-Make=KelvaroCam", "-Model=Fisheye One", "-FocalLength=8",
                          "-ICC_Profile<=profile.icc", "-ThumbnailImage<=thumb.jpg", "./" + name},
                         &exitCode);
        ASSERT_EQ(exitCode, 0);
        std::filesystem::remove(folder_.File("thumb.jpg"));
        std::filesystem::remove(folder_.File("profile.icc"));
        ASSERT_EQ(Tag(name, "Make"), "KelvaroCam");
        ASSERT_NE(Tag(name, "ThumbnailImage"), "-");
    }

    void MakeResult(const std::string& name) {
        Bitmap result = test::MakePattern24(64, 48);
        const bool tiff = name.ends_with(".tif");
        ASSERT_TRUE(SaveImage(result, folder_.File(name), tiff ? TiffSaveFlags(true) : JpegSaveFlags(90)).ok());
    }

    ScratchFolder folder_;
    std::filesystem::path previous_;
};

TEST_F(MetadataCopy, ArgumentsNameBothFilesAbsolutelyAfterTheFixedOptions) {
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(
        MetadataCopyArguments("-a.jpg", "out dir/-b.tif"),
        (std::vector<std::string>{"-TagsFromFile", here + "/-a.jpg", "-all:all", "-icc_profile",
                                  "-ThumbnailImage=", "-TagsFromFile", "@", "-ExifImageWidth<ImageWidth",
                                  "-ExifImageHeight<ImageHeight", "-overwrite_original", here + "/out dir/-b.tif"}));
}

// A cropped result must not claim the photo's pixel dimensions in its EXIF.
TEST_F(MetadataCopy, ExifPixelDimensionsDescribeTheResultNotThePhoto) {
    MakeSource("photo.jpg");
    int exitCode = -1;
    test::RunAndRead(FindExifTool(),
                     {"-q", "-overwrite_original", "-ExifImageWidth=4000", "-ExifImageHeight=3000", "./photo.jpg"},
                     &exitCode);
    ASSERT_EQ(exitCode, 0);
    MetadataCopier copier;
    for (const std::string name : {"cropped.jpg", "cropped.tif"}) {
        Bitmap result = test::MakePattern24(40, 26);
        const int flags = name.ends_with(".tif") ? TiffSaveFlags(true) : JpegSaveFlags(90);
        ASSERT_TRUE(SaveImage(result, folder_.File(name), flags).ok());
        ASSERT_TRUE(copier.Start("photo.jpg", name).ok());
    }
    for (const MetadataCopyResult& result : copier.WaitForAll()) EXPECT_TRUE(result.succeeded) << result.message;
    for (const std::string name : {"cropped.jpg", "cropped.tif"}) {
        EXPECT_EQ(test::ExifToolTags(folder_.File(name), {"ExifImageWidth", "ExifImageHeight", "Make"}),
                  (std::vector<std::string>{"40", "26", "KelvaroCam"}))
            << name;
    }
}

TEST_F(MetadataCopy, TagsAndProfileArriveAndTheThumbnailDoesNotWhateverTheNames) {
    const struct {
        std::string source;
        std::string result;
    } cases[] = {
        {"photo.jpg", "photo_kv.jpg"},      {"my photo.jpg", "my photo_kv.tif"},
        {"-dash.jpg", "-dash_kv.jpg"},      {"quote\"and'apostrophe.jpg", "quote\"and'apostrophe $HOME `x`.tif"},
        {"50% %f %d.jpg", "50% %f_kv.jpg"},  // ExifTool would read %f in a source name as a pattern
        {"été.jpg", "été_kv.tif"},
    };
    const auto temporary = std::filesystem::temp_directory_path();
    const auto linkFolders = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
            count += entry.path().filename().string().starts_with("kelvaro-exif-");
        }
        return count;
    };
    const int linkFoldersBefore = linkFolders();

    MetadataCopier copier;
    for (const auto& c : cases) {
        MakeSource(c.source);
        MakeResult(c.result);
        ASSERT_TRUE(copier.Start(c.source, c.result).ok());
    }
    const std::vector<MetadataCopyResult> results = copier.WaitForAll();
    ASSERT_EQ(results.size(), std::size(cases));
    for (const MetadataCopyResult& result : results)
        EXPECT_TRUE(result.succeeded) << result.output << ": " << result.message;
    EXPECT_EQ(copier.Running(), 0);

    const std::vector<std::string> tags = {"Make",        "Model",          "ProfileDescription",
                                           "ICC_Profile", "ThumbnailImage", "ImageWidth"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const std::vector<std::string> source = test::ExifToolTags(folder_.File(c.source), tags);
        EXPECT_EQ(test::ExifToolTags(folder_.File(c.result), tags),
                  (std::vector<std::string>{"KelvaroCam", "Fisheye One", "Kelvaro Test RGB", source[3], "-", "64"}));
    }
    for (const std::string& name : folder_.Listing()) EXPECT_FALSE(name.ends_with("_original")) << name;
    EXPECT_EQ(linkFolders(), linkFoldersBefore);
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD) << "every ended exiftool is collected";
}

TEST_F(MetadataCopy, FailuresAreReportedNotHidden) {
    MakeResult("result.jpg");
    MetadataCopier copier;
    ASSERT_TRUE(copier.Start("no such photo.jpg", "result.jpg").ok());
    const std::vector<MetadataCopyResult> results = copier.WaitForAll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].succeeded);
    EXPECT_NE(results[0].message.find("does not exist"), std::string::npos) << results[0].message;
    EXPECT_TRUE(copier.TakeFinished().empty());

    MetadataCopier missing("");
    EXPECT_FALSE(missing.Available());
    EXPECT_NE(missing.Start("a.jpg", "result.jpg").error.find("exiftool was found neither"), std::string::npos);
    MetadataCopier broken(folder_.File("not-a-program"));
    EXPECT_NE(broken.Start("a.jpg", "result.jpg").error.find("cannot start"), std::string::npos);
}

}  // namespace
}  // namespace kelvaro
