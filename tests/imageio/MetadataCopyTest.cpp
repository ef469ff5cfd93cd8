// The metadata copy with the real exiftool: tags and the ICC profile arrive, the embedded
// thumbnail does not, and no character in a file name can split or alter the command.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>

#include "ScopedEnvironment.h"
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
        ASSERT_TRUE(SaveImage(photo, folder_.File(name), JpegSaveFlags(90)).Ok());
        ASSERT_TRUE(SaveImage(thumbnail, folder_.File("thumb.jpg"), JpegSaveFlags(90)).Ok());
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

    // A result of the given size written with `source`'s metadata; what went wrong with the copy, or empty.
    std::string SaveResult(const std::string& source, const std::string& name, int width = 64, int height = 48,
                           const std::string& exiftool = FindExifTool(), MetadataSession* session = nullptr) {
        Bitmap result = test::MakePattern24(width, height);
        const int flags = name.ends_with(".tif") ? TiffSaveFlags(true) : JpegSaveFlags(90);
        std::string problem;
        const Status saved = SaveImageWithMetadata(result, name, flags, {source, exiftool, session}, problem);
        EXPECT_TRUE(saved.Ok()) << saved.Error;
        return problem;
    }

    ScratchFolder folder_;
    std::filesystem::path previous_;
};

TEST_F(MetadataCopy, ArgumentsNameThePhotoAbsolutelyAfterTheFixedOptions) {
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(MetadataRewriteArguments("-a.jpg", 40, 26),
              (std::vector<std::string>{"-e", "-TagsFromFile", here + "/-a.jpg", "-all:all", "-icc_profile",
                                        "-ThumbnailImage=", "-ExifImageWidth<${FileName;$_=40}",
                                        "-ExifImageHeight<${FileName;$_=26}", "-o", "-", "/proc/self/fd/3"}));
}

// Every tag ExifTool reads from a file, by group, but the file system's, where a TIFF's
// pixels lie, and a maker note's pointer to a preview of length 0 (which points at nothing).
std::string TagListing(const std::string& file) {
    const std::string all = test::RunAndRead(FindExifTool(), {"-a", "-G1", "-s", "-e", "--System:all", "--FileName",
                                                              "--StripOffsets", "--TileOffsets", file});
    std::set<std::string> emptyPreviews;  // groups
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" PreviewImageLength ") != std::string::npos && line.ends_with(": 0"))
            emptyPreviews.insert(line.substr(0, line.find(']') + 1));
    std::string kept;
    lines = std::istringstream(all);
    for (std::string line; std::getline(lines, line);) {
        const bool pointer = line.find(" PreviewImageLength ") != std::string::npos ||
                             line.find(" PreviewImageStart ") != std::string::npos;
        if (!pointer || !emptyPreviews.count(line.substr(0, line.find(']') + 1))) kept += line + "\n";
    }
    return kept;
}

// The copy names the result's size instead of reading it back from the result, and skips
// the composite tags: for ExifTool's time only. Real photos from outside (maker notes, IPTC,
// XMP with its own pixel size, CMYK, TIFF) get byte for byte what the plain copy from the
// result wrote; through the running ExifTool, tag for tag (ExifTool writes an empty maker
// note preview pointer, or leaves it out, by the order it loaded its modules in).
TEST_F(MetadataCopy, TheQuickerCopyWritesWhatACopyReadingTheResultBackWrites) {
    const std::string data = test::TestDataFolder();
    if (data.empty()) GTEST_SKIP() << "no test photos";
    MetadataSession session(FindExifTool());
    for (const std::string photo :
         {"exiftool/Apple.jpg", "exiftool/Canon1DmkIII.jpg", "exiftool/ExifTool.jpg", "exiftool/ExifTool.tif",
          "exiftool/GoPro.jpg", "exiftool/NikonD70.jpg", "exiftool/Pentax.jpg", "exiftool/XMP.jpg",
          "pillow/pil_sample_cmyk.jpg", "pillow/iptc.jpg", "pillow/icc_profile_big.jpg",
          "pillow/tiff_strip_cmyk_jpeg.tif"}) {
        for (const std::string result : {"result.jpg", "result.tif"}) {
            SCOPED_TRACE(photo + " -> " + result);
            EXPECT_EQ(SaveResult(data + photo, "one-" + result, 40, 26), "");
            EXPECT_EQ(SaveResult(data + photo, result, 40, 26, FindExifTool(), &session), "");
            Bitmap plain = test::MakePattern24(40, 26);
            const int flags = result.ends_with(".tif") ? TiffSaveFlags(true) : JpegSaveFlags(90);
            ASSERT_TRUE(SaveImage(plain, folder_.File("plain-" + result), flags).Ok());
            int exitCode = -1;
            test::RunAndRead(FindExifTool(),
                             {"-q", "-q", "-TagsFromFile", data + photo, "-all:all", "-icc_profile",
                              "-ThumbnailImage=", "-TagsFromFile", "@", "-ExifImageWidth<ImageWidth",
                              "-ExifImageHeight<ImageHeight", "-o", "reference-" + result, "plain-" + result},
                             &exitCode);
            ASSERT_EQ(exitCode, 0);
            EXPECT_EQ(test::ReadBytes(folder_.File("one-" + result)),
                      test::ReadBytes(folder_.File("reference-" + result)));
            EXPECT_EQ(TagListing(result), TagListing("reference-" + result));
            for (const std::string& name : {result, "one-" + result, "plain-" + result, "reference-" + result})
                std::filesystem::remove(folder_.File(name));
        }
    }
}

// A cropped result must not claim the photo's pixel dimensions in its EXIF.
TEST_F(MetadataCopy, ExifPixelDimensionsDescribeTheResultNotThePhoto) {
    MakeSource("photo.jpg");
    int exitCode = -1;
    test::RunAndRead(FindExifTool(),
                     {"-q", "-overwrite_original", "-ExifImageWidth=4000", "-ExifImageHeight=3000", "./photo.jpg"},
                     &exitCode);
    ASSERT_EQ(exitCode, 0);
    for (const std::string name : {"cropped.jpg", "cropped.tif"}) EXPECT_EQ(SaveResult("photo.jpg", name, 40, 26), "");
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
    // A temporary folder of this test's own: tests running beside it make link folders too.
    const std::string temporary = folder_.File("temporary");
    std::filesystem::create_directory(temporary);
    const test::ScopedEnvironment ownTemporary("TMPDIR", temporary);
    const auto linkFolders = [&] {
        return std::distance(std::filesystem::directory_iterator(temporary), std::filesystem::directory_iterator());
    };

    for (const auto& c : cases) {
        MakeSource(c.source);
        EXPECT_EQ(SaveResult(c.source, c.result), "") << c.result;
    }

    const std::vector<std::string> tags = {"Make",        "Model",          "ProfileDescription",
                                           "ICC_Profile", "ThumbnailImage", "ImageWidth"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const std::vector<std::string> source = test::ExifToolTags(folder_.File(c.source), tags);
        EXPECT_EQ(test::ExifToolTags(folder_.File(c.result), tags),
                  (std::vector<std::string>{"KelvaroCam", "Fisheye One", "Kelvaro Test RGB", source[3], "-", "64"}));
    }
    for (const std::string& name : folder_.Listing()) EXPECT_FALSE(name.ends_with("_original")) << name;
    EXPECT_EQ(linkFolders(), 0) << "a link folder outlives its copy";
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD) << "every ended exiftool is collected";
}

TEST_F(MetadataCopy, FailuresAreReportedNotHidden) {
    // The result is published all the same, without the metadata, and the reason names it.
    const struct {
        const char* source;
        std::string exiftool;
        const char* reason;
    } cases[] = {
        {"no such photo.jpg", FindExifTool(), "does not exist"},
        {"photo.jpg", "", "exiftool was found neither"},
        {"photo.jpg", folder_.File("not-a-program"), "cannot start"},
    };
    MakeSource("photo.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove(folder_.File("result.jpg"));
        const std::string problem = SaveResult(c.source, "result.jpg", 64, 48, c.exiftool);
        EXPECT_EQ(problem.rfind("Metadata not copied to ", 0), 0u) << problem;
        EXPECT_NE(problem.find("result.jpg"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(Tag("result.jpg", "ImageWidth"), "64");
        EXPECT_EQ(Tag("result.jpg", "Make"), "-");
    }
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD) << "every ended exiftool is collected";
}

// A worker's running ExifTool must write what one ExifTool per copy writes, byte for
// byte, whatever the names, and say the same when a copy fails.
TEST_F(MetadataCopy, OneRunningExifToolWritesWhatOneExifToolPerCopyWrites) {
    const struct {
        std::string source;
        std::string result;
    } cases[] = {
        {"photo.jpg", "photo_kv.jpg"},        {"my photo.jpg", "my photo_kv.tif"},
        {"-dash.jpg", "-dash_kv.jpg"},        {"50% %f $HOME @x.jpg", "50% %f $x @y.jpg"},
        {"#hash.jpg", " blank first.tif"},    {"line\nbreak.jpg", "line\nbreak.tif"},
        {"line\nand $ @.jpg", "plain.jpg"},  // a name the running tool cannot be given
        {"no such photo.jpg", "missing.jpg"},
    };
    MetadataSession session(FindExifTool());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        if (c.source != "no such photo.jpg") MakeSource(c.source);
        const std::string one = SaveResult(c.source, "one-" + c.result);
        const std::string running = SaveResult(c.source, c.result, 64, 48, FindExifTool(), &session);
        std::string expected = one;
        if (const auto at = expected.find("one-"); at != std::string::npos) expected.erase(at, 4);
        EXPECT_EQ(running, expected);
        EXPECT_EQ(test::ReadBytes(folder_.File(c.result)), test::ReadBytes(folder_.File("one-" + c.result)));
    }
}

// A copy sent ahead whose result never comes (a render that failed, another size) is
// dropped by the next one, and a session ends with one pending without waiting on it.
TEST_F(MetadataCopy, ACopySentAheadAndNeverFinishedLeavesTheNextOneAsItWouldBe) {
    MakeSource("photo.jpg");
    ASSERT_EQ(SaveResult("photo.jpg", "one.jpg"), "");
    {
        MetadataSession session(FindExifTool());
        session.Prepare("photo.jpg", "never.jpg", 64, 48);
        session.Prepare("photo.jpg", "other size.jpg", 30, 20);
        EXPECT_EQ(SaveResult("photo.jpg", "sent ahead.jpg", 64, 48, FindExifTool(), &session), "");
        session.Prepare("photo.jpg", "left pending.jpg", 64, 48);
    }
    EXPECT_EQ(test::ReadBytes(folder_.File("sent ahead.jpg")), test::ReadBytes(folder_.File("one.jpg")));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("never.jpg")));
}

// A tool that will not stay open leaves the copy to a separate ExifTool, and the photo
// gets its metadata all the same.
TEST_F(MetadataCopy, ATroubledRunningExifToolLeavesTheCopyToASeparateOne) {
    const std::string wrapper = folder_.File("exiftool-that-will-not-stay");
    const std::string script = "#!/bin/sh\n[ \"$1\" = -stay_open ] && exit 1\nexec '" + FindExifTool() + "' \"$@\"\n";
    test::WriteBytes(wrapper, std::vector<char>(script.begin(), script.end()));
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    MakeSource("photo.jpg");
    MetadataSession session(wrapper);
    for (const char* result : {"first.jpg", "second.jpg"}) {
        EXPECT_EQ(SaveResult("photo.jpg", result, 64, 48, wrapper, &session), "") << result;
        EXPECT_EQ(Tag(result, "Make"), "KelvaroCam") << result;
    }
}

}  // namespace
}  // namespace kelvaro
