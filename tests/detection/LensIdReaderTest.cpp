/*
 * Tests LensIdReader, which asks an ExifTool process for the LensID of photos, and
 * JsonStringField, which pulls one string field out of ExifTool's JSON answer. The fixture skips
 * its tests when the test photos or ExifTool are absent. It can also write small shell scripts for
 * the reader to run in the tool's place.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "TestImages.h"
#include "imageio/LensIdReader.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

TEST(JsonStringField, ReadsExifToolsAnswer) {
    struct Case {
        const char* json;
        const char* lensId;
    };
    const Case cases[] = {
        {"[{\n  \"SourceFile\": \"/a.jpg\",\n  \"LensID\": \"AF DX Fisheye-Nikkor 10.5mm f/2.8G ED\"\n}]\n",
         "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED"},
        {"[{\"SourceFile\": \"/x\\\"LensID\\\": \\\"fake\\\".jpg\"}]", ""},  // the name holds the field's text
        {"[{\"SourceFile\": \"/a.jpg\", \"FocalLength\": 14, \"LensID\": \"Tokina \\u00e9 \\\"AT-X\\\"\"}]",
         "Tokina \xC3\xA9 \"AT-X\""},
        {"[{\"SourceFile\": \"/a.jpg\"}]", ""},
        {"", ""},
        {"Error: File not found", ""},
        {"[{\"LensID\": \"cut short", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonStringField(c.json, "LensID"), c.lensId) << c.json;
}

struct LensIds : ::testing::Test {
    std::string data = test::TestDataFolder();
    ScratchFolder folder;

    void SetUp() override {
        if (data.empty()) GTEST_SKIP() << "no test photos beside the checkout";
        if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    }

    // A stand-in for exiftool, as a shell script.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = folder.File(name);
        const std::string text = "#!/bin/sh\n" + body + "\n";
        test::WriteBytes(path, std::vector<char>(text.begin(), text.end()));
        // Mode 0755 makes the script executable so the reader can run it.
        chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(LensIds, OneProcessAnswersManyPhotosWhateverTheirNames) {
    LensIdReader reader;
    const std::vector<char> nikon = test::ReadBytes(data + "exiftool/NikonD70.jpg");
    // The name starts with a dash and holds a backslash and a newline, yet it must give the same
    // LensID as the plain copy of the Nikon photo.
    const std::string odd = folder.File("-dash \\back\nnew line .jpg");
    test::WriteBytes(odd, nikon);
    struct Case {
        std::string path;
        const char* lensId;
    };
    const Case cases[] = {
        {data + "exiftool/NikonD70.jpg", "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED"},
        {data + "exiftool/Pentax.jpg", "Sigma AF 10-20mm F4-5.6 EX DC"},
        {folder.File("missing.jpg"), ""},
        {odd, "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED"},
        {data + "exiftool/GoPro.jpg", ""},
        {data + "exiftool/Canon1DmkIII.jpg", "Canon EF 16-35mm f/2.8L II USM"},
    };
    // One reader answers all cases in turn; a missing file and a photo without a LensID give empty
    // strings without spoiling the answers for the photos after them.
    for (const Case& c : cases) EXPECT_EQ(reader.LensId(c.path), c.lensId) << c.path;
    EXPECT_TRUE(reader.Started());
}

TEST_F(LensIds, NoToolOrAToolThatFailsYieldsNothingQuietly) {
    const std::string photo = data + "exiftool/NikonD70.jpg";
    LensIdReader missing(folder.File("no-exiftool"));
    EXPECT_EQ(missing.LensId(photo), "");

    // The script echoes what it is sent and never answers, so each call has to end with an empty
    // result after the 300 ms limit; a second call must end the same way.
    LensIdReader silent(Script("silent", "exec cat"), std::chrono::milliseconds(300));
    EXPECT_EQ(silent.LensId(photo), "");
    EXPECT_EQ(silent.LensId(photo), "");

    // It answers the first line with text that is not JSON followed by '{ready1}', then swallows
    // the rest of its input.
    LensIdReader nonsense(Script("nonsense", "read line; echo 'not json'; echo '{ready1}'; exec cat >/dev/null"));
    EXPECT_EQ(nonsense.LensId(photo), "");

    // The script exits at once, so the process is gone before any answer comes.
    LensIdReader gone(Script("gone", "exit 0"));
    EXPECT_EQ(gone.LensId(photo), "");
}

}  // namespace
}  // namespace kelvaro
