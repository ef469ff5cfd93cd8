/*
 * Checks that kelvaro-cli, with lens, camera and focal length left on auto, picks them from the
 * photo's EXIF data and picture. The first test works on parsed options alone. The fixture tests
 * need the test photos and ExifTool: they run the program as a child, read back the file it wrote,
 * and compare it byte for byte with a run where the same values are given outright. Verbose output
 * is checked for what was detected, and a run without ExifTool must still succeed and print
 * nothing.
 */
#include <gtest/gtest.h>

#include "DetectionFixtures.h"
#include "TestImages.h"
#include "cli/CliOptions.h"
#include "cli/PhotoCorrector.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

cli::ParseResult Parse(std::vector<std::string> arguments) { return cli::ParseCommandLine(arguments); }

TEST(CliDetectionOptions, AutoIsTheDefaultAndANumberOverridesIt) {
    // Each case lists only the detection options; its expected lens is counted from 1, as the
    // command line counts it.
    struct Case {
        std::vector<std::string> arguments;
        bool lensAuto, cameraAuto, focalAuto;
        int lens, focal;
    };
    // A later option overrides an earlier one, so "--lens 5 --lens auto" is back to auto with the
    // default lens 1 and focal 18.
    const Case cases[] = {
        {{}, true, true, true, 1, 18},
        {{"--lens", "5"}, false, true, true, 5, 18},
        {{"--lens", "5", "--lens", "auto"}, true, true, true, 1, 18},
        {{"--camera=66"}, true, false, true, 1, 18},
        {{"--camera", "66", "--camera", "auto"}, true, true, true, 1, 18},
        {{"--focal", "12"}, true, true, false, 1, 12},
        {{"--focal", "12", "--focal=auto"}, true, true, true, 1, 18},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The photo and output are appended so the parser sees a complete command and only the
        // detection options differ.
        arguments.insert(arguments.end(), {"a.jpg", "-o", "b.jpg"});
        const cli::ParseResult r = Parse(arguments);
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(r.Options.LensAuto, c.lensAuto);
        // An automatic camera is an empty optional rather than a flag of its own.
        EXPECT_EQ(!r.Options.Camera.has_value(), c.cameraAuto);
        EXPECT_EQ(r.Options.FocalAuto, c.focalAuto);
        // LensPosition counts from 0, so "--lens 5" reads as position 4, and the default position
        // 0 matches the expected 1.
        EXPECT_EQ(r.Options.Values.LensPosition + 1, c.lens);
        EXPECT_EQ(r.Options.Values.FocalLength, c.focal);
    }
    EXPECT_TRUE(Parse({"--verbose", "a.jpg", "-o", "b.jpg"}).Options.Verbose);
    EXPECT_NE(Parse({"--lens", "automatic", "a.jpg", "-o", "b.jpg"}).Error, "");
    // A camera with an automatic lens waits for the photo's lens; with lens 1 it cannot be.
    EXPECT_TRUE(cli::PhotoCorrector::CheckAgainstLens(Parse({"--camera", "66", "a.jpg", "-o", "b.jpg"}).Options).Ok());
    EXPECT_FALSE(
        cli::PhotoCorrector::CheckAgainstLens(Parse({"--lens", "1", "--camera", "66", "a.jpg", "-o", "b.jpg"}).Options)
            .Ok());
}

struct CliDetection : ::testing::Test {
    std::string data = test::TestDataFolder();
    ScratchFolder folder;
    std::string printed;

    void SetUp() override {
        if (data.empty()) GTEST_SKIP() << "no test photos beside the checkout";
        if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    }

    // Runs kelvaro-cli and returns the written file's bytes.
    std::vector<char> Result(const std::string& photo, std::vector<std::string> options, const char* path = nullptr) {
        // The static count gives every call its own output file, so one result is never read back
        // in place of another.
        static int count = 0;
        const std::string output = folder.File("result" + std::to_string(++count) + ".jpg");
        std::vector<std::string> arguments = {"--metadata", "off"};
        std::string program = KELVARO_CLI;
        // Given a path, the program is started through /usr/bin/env, which replaces PATH, so
        // ExifTool is found only if it lies there.
        if (path != nullptr) {
            arguments.insert(arguments.begin(), {std::string("PATH=") + path, KELVARO_CLI});
            program = "/usr/bin/env";
        }
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {photo, "-o", output});
        int exitCode = -1;
        printed = test::RunAndRead(program, arguments, &exitCode, true);
        // A failed run is reported here, but its output file is still read, so the later
        // comparison fails as well.
        EXPECT_EQ(exitCode, 0) << printed;
        return test::ReadBytes(output);
    }
};

TEST_F(CliDetection, EachPhotoIsCorrectedWithWhatItsExifAndPictureSay) {
    const std::string d90 = test::WriteFixture(folder, "d90.jpg", test::kFullFramePhoto, test::NikonFisheye105(), true);
    const std::string tokina =
        test::WriteFixture(folder, "tokina.jpg", test::kFullFramePhoto, test::Tokina1017At14(), true);
    const std::string circular = data + "hemispheR/circular_coolpix4500+FC-E8_chestnut.jpg";
    const std::string bare = data + test::kFullFramePhoto;
    struct Case {
        std::string photo;
        std::vector<std::string> automatic;   // options left to detection
        std::vector<std::string> explicitly;  // what detection must amount to
    };
    const Case cases[] = {
        {d90, {}, {"--lens", "5", "--camera", "66", "--focal", "18"}},
        {tokina, {}, {"--lens", "23", "--camera", "66", "--focal", "14"}},
        {circular, {}, {"--lens", "2", "--camera", "0", "--focal", "18"}},  // no lens named: the picture decides
        {bare, {}, {"--lens", "1", "--camera", "0", "--focal", "18"}},      // no EXIF: the old defaults
        {d90, {"--lens", "3"}, {"--lens", "3", "--camera", "66", "--focal", "11"}},  // rectilinear: the photo's 10.5 mm
        {tokina, {"--camera", "2"}, {"--lens", "23", "--camera", "2", "--focal", "14"}},
    };
    // Comparing whole files catches any detected value that differs from the explicit one, however
    // small its effect.
    for (const Case& c : cases) {
        const std::vector<char> detected = Result(c.photo, c.automatic);
        EXPECT_TRUE(detected == Result(c.photo, c.explicitly)) << c.photo << " " << c.automatic.size();
    }
}

TEST_F(CliDetection, VerboseSaysWhatWasDetectedAndUsed) {
    const std::string d90 = test::WriteFixture(folder, "d90.jpg", test::kFullFramePhoto, test::NikonFisheye105(), true);
    Result(d90, {"--verbose"});
    // The exact wording is checked: the lens and camera as found in the photo, then the lens
    // number the correction used.
    EXPECT_NE(printed.find("Lens and camera from the photo: Nikon Nikkor AF DX 10.5mm F/2.8G ED, Nikon D60,D80,D90, "
                           "10.5 mm; corrected with lens 5"),
              std::string::npos)
        << printed;
    // A circular profile forced on a picture that fills the frame is named.
    Result(d90, {"--verbose", "--lens", "2"});
    // Forcing lens 2 on a photo whose picture fills the frame must be mentioned in the verbose
    // output.
    EXPECT_NE(printed.find("the picture fills the frame"), std::string::npos) << printed;
    // Without EXIF the picture chooses, a circular one the circular profile.
    Result(data + test::kFullFramePhoto, {"--verbose"});
    EXPECT_NE(printed.find("no camera in the EXIF data; Lens and camera from the photo: Default full-frame (diagonal) "
                           "fisheye; corrected with lens 1 "),
              std::string::npos)
        << printed;
    Result(data + test::kCircularPhoto, {"--verbose"});
    EXPECT_NE(printed.find("no camera in the EXIF data; Lens and camera from the photo: Default circular fisheye"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("corrected with lens 2 "), std::string::npos) << printed;
}

TEST_F(CliDetection, WithoutExifToolTheMakerNotesGoUnreadQuietly) {
    const std::string d90 = test::WriteFixture(folder, "d90.jpg", test::kFullFramePhoto, test::NikonFisheye105(), true);
    const std::vector<char> withoutTool = Result(d90, {}, folder.File("empty-path").c_str());
    // An empty output shows that maker notes left unread produce no warning.
    EXPECT_EQ(printed, "");
    // The picture fills the frame, so the generic full-frame profile: the old defaults.
    EXPECT_TRUE(withoutTool == Result(d90, {"--lens", "1", "--camera", "0", "--focal", "18"}));
}

}  // namespace
}  // namespace kelvaro
