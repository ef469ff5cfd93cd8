/*
 * Unit tests for command-line parsing: ParseCommandLine turns an argument list into a ParseResult
 * whose Error is empty on success and otherwise names the offending option, and whose Options
 * carry the Corrections values plus the output settings. The range test walks kCorrectionFields,
 * checking the UsageText line and both ends of each range, so a field marked OnCommandLine is
 * covered without a test of its own. Checks that depend on the lens are left to
 * PhotoCorrector::CheckAgainstLens and PrepareLensChoice, which the last two tests call after a
 * parse or on their own.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliOptions.h"
#include "cli/PhotoCorrector.h"
#include "engine/CorrectionFields.h"
#include "processing/LensChoice.h"

namespace kelvaro::cli {
namespace {

// Takes the vector by value so each test can pass a brace list of words straight in.
ParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CliOptions, DefaultsAreTheMainWindowsStartValues) {
    // The smallest valid command line, one photo and -o, so every value checked below can only be
    // its default.
    const ParseResult r = Parse({"in.jpg", "-o", "out.jpg"});
    ASSERT_EQ(r.Error, "");
    const Corrections& v = r.Options.Values;
    EXPECT_EQ(v.Projection, ProjectionKind::CylindricalV);
    EXPECT_TRUE(v.Linear);
    EXPECT_TRUE(v.FitCorners);
    EXPECT_EQ(v.LensPosition, 0);
    EXPECT_EQ(v.FocalLength, 18);
    EXPECT_FALSE(r.Options.Camera.has_value());
    EXPECT_EQ(r.Options.Quality, 90);
    EXPECT_EQ(r.Options.Bits, OutputBits::Original);
    EXPECT_TRUE(r.Options.Lzw);
    EXPECT_EQ(r.Options.Crop, CropChoice::Entire);
    EXPECT_TRUE(r.Options.Metadata);
    EXPECT_EQ(r.Options.Jobs, 1);
    EXPECT_FALSE(r.Options.Exact);
}

TEST(CliOptions, ValuesReachTheirCorrections) {
    // Mixes separate and --name=value forms; the lone "-o" after "--" must land among Inputs and
    // leave Output as x.tif.
    const ParseResult r = Parse({"--lens",      "3",
                                 "--focal=200", "--rotation",
                                 "-12.347",     "--distortion",
                                 "-15",         "--projection",
                                 "rectilinear", "--linear",
                                 "off",         "--move-x",
                                 "-60",         "--hv",
                                 "50",          "--bits",
                                 "16",          "--compression",
                                 "none",        "--crop",
                                 "auto",        "--exact",
                                 "-o",          "x.tif",
                                 "--",          "-odd.jpg",
                                 "-o"});
    ASSERT_EQ(r.Error, "");
    const Corrections& v = r.Options.Values;
    // Lens numbers on the command line count from one while LensPosition counts from zero: --lens
    // 3 gives 2.
    EXPECT_EQ(v.LensPosition, 2);
    EXPECT_EQ(v.FocalLength, 200);
    EXPECT_DOUBLE_EQ(v.Rotation, -12.35);  // the box holds two decimals
    EXPECT_DOUBLE_EQ(v.Distortion, -15);
    EXPECT_EQ(v.Projection, ProjectionKind::Rectilinear);
    EXPECT_FALSE(v.Linear);
    EXPECT_EQ(v.ShiftX, -60);
    EXPECT_EQ(v.HV, 50);
    EXPECT_EQ(r.Options.Bits, OutputBits::Sixteen);
    EXPECT_FALSE(r.Options.Lzw);
    EXPECT_EQ(r.Options.Crop, CropChoice::Auto);
    EXPECT_TRUE(r.Options.Exact);
    // After "--" everything is a file, even "-o".
    EXPECT_EQ(r.Options.Inputs, (std::vector<std::string>{"-odd.jpg", "-o"}));
    EXPECT_EQ(r.Options.Output, "x.tif");
}

TEST(CliOptions, ErrorsNameTheOption) {
    // Each case pairs a command line with text its error must hold; the last three cover a missing
    // -o value, a missing -o option and no input photo.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--lens", "24", "a.jpg", "-o", "b.jpg"}, "--lens"},
        {{"--lens", "2.5", "a.jpg", "-o", "b.jpg"}, "--lens"},
        {{"--scale", "100", "a.jpg", "-o", "b.jpg"}, "--scale"},
        {{"--distortion", "15.5", "a.jpg", "-o", "b.jpg"}, "--distortion"},
        {{"--rotation", "abc", "a.jpg", "-o", "b.jpg"}, "--rotation"},
        {{"--rotation", "nan", "a.jpg", "-o", "b.jpg"}, "--rotation"},
        {{"--quality", "49", "a.jpg", "-o", "b.jpg"}, "--quality"},
        {{"--projection", "fisheye", "a.jpg", "-o", "b.jpg"}, "--projection"},
        {{"--bits", "12", "a.jpg", "-o", "b.jpg"}, "--bits"},
        {{"--linear", "yes", "a.jpg", "-o", "b.jpg"}, "--linear"},
        {{"--frobnicate", "1", "a.jpg", "-o", "b.jpg"}, "unknown option --frobnicate"},
        {{"a.jpg", "-o", "b.jpg", "-x"}, "unknown option -x"},  // last, where a value would be missing
        {{"a.jpg", "-o"}, "-o"},
        {{"a.jpg"}, "-o OUTPUT"},
        {{"-o", "b.jpg"}, "no photo"},
    };
    for (const auto& [args, named] : cases) {
        const ParseResult r = Parse(args);
        // Searches with find, so only the option name is fixed and the wording around it may
        // change; a failure prints the first argument and the error.
        EXPECT_NE(r.Error.find(named), std::string::npos) << args.front() << ": " << r.Error;
    }
}

// Every correction field kelvaro-cli takes: its help line names the field's range, the
// ends of the range reach the field, and a value just past either end is refused.
TEST(CliOptions, EveryCorrectionOptionKeepsItsFieldsRange) {
    const std::string help = UsageText();
    // Braces left in the help are the --name pattern's own word, never a field's range.
    for (std::size_t at = help.find('{'); at != std::string::npos; at = help.find('{', at + 1))
        EXPECT_EQ(help.compare(at, 6, "{stem}"), 0) << "a range left unfilled in --help: " << help.substr(at, 20);
    for (const CorrectionField& f : kCorrectionFields) {
        if (!f.OnCommandLine) continue;
        const std::string option = "--" + std::string(f.Key);
        // Requiring a space after the option keeps a key that is a prefix of another key from
        // matching the longer one.
        const auto at = help.find(option + " ");
        ASSERT_NE(at, std::string::npos) << option << " missing from --help";
        // The help line runs from the option to the next newline; on the last line find returns
        // npos and substr takes the rest of the text.
        const std::string line = help.substr(at, help.find('\n', at) - at);
        if (f.Kind == FieldKind::Projection) {
            EXPECT_NE(line.find(ProjectionWordList()), std::string::npos) << line;
            continue;
        }
        if (f.Kind == FieldKind::Flag) {
            EXPECT_NE(line.find("on|off"), std::string::npos) << line;
            continue;
        }
        std::ostringstream range;
        range << f.Low << ".." << f.High;
        // The camera's line sends to --list-cameras instead.
        if (f.Key != "camera") {
            EXPECT_NE(line.find(range.str()), std::string::npos) << line;
        }

        // Steps past each end by one for whole-number fields and by 0.01 otherwise, the two
        // decimals the boxes hold; for a whole field with range -15..15 the values tried are -15,
        // 15, -16 and 16.
        const double past = f.Kind == FieldKind::Whole ? 1 : 0.01;
        for (const double x : {f.Low, f.High, f.Low - past, f.High + past}) {
            std::ostringstream value;
            value << x;
            const ParseResult r = Parse({option, value.str(), "a.jpg", "-o", "b.jpg"});
            // Out-of-range values must fail with an error naming the option; in-range ends must
            // parse and reach their field unchanged.
            if (x < f.Low || x > f.High) {
                EXPECT_NE(r.Error.find(option), std::string::npos) << option << ' ' << x;
                continue;
            }
            ASSERT_EQ(r.Error, "") << option << ' ' << x;
            // The camera is held in the optional Options.Camera, not in Corrections; value_or(-1)
            // makes an unset camera fail the comparison instead of throwing.
            EXPECT_EQ(f.Key == "camera" ? r.Options.Camera.value_or(-1) : FieldValue(f, r.Options.Values), x) << option;
        }
    }
}

TEST(CliOptions, CameraAndFocalFollowTheLens) {
    // Parsing accepts any camera; only CheckAgainstLens refuses camera 5 for lens 1, naming
    // --camera, while lens 5 with camera 56 passes.
    ParseResult r = Parse({"--lens", "1", "--camera", "5", "a.jpg", "-o", "b.jpg"});
    ASSERT_EQ(r.Error, "");
    EXPECT_NE(PhotoCorrector::CheckAgainstLens(r.Options).Error.find("--camera"), std::string::npos);
    r = Parse({"--lens", "5", "--camera", "56", "a.jpg", "-o", "b.jpg"});
    EXPECT_TRUE(PhotoCorrector::CheckAgainstLens(r.Options).Ok());
}

// A zoom fisheye keeps the focal length within its own range, as its box does, and
// a lens without a camera given takes its default camera; the other values stay.
TEST(LensChoice, CameraAndFocalFollowTheLens) {
    // PrepareLensChoice sets the model's LensIndex as a side effect, so one model is reused and
    // checked after each call.
    LensModel lens;
    Corrections base;
    base.Scale = 12;
    // The choice is lens number, optional camera and focal length: lens 10 becomes LensPosition 9,
    // focal 50 is expected back as that lens's FocalMax, and with no camera given its
    // DefaultCamera is taken.
    const Corrections zoom = PrepareLensChoice(lens, base, {10, std::nullopt, 50});
    EXPECT_EQ(zoom.LensPosition, 9);
    EXPECT_EQ(zoom.FocalLength, lens.LensTable[10].FocalMax);
    EXPECT_EQ(zoom.CameraPosition, lens.LensTable[10].DefaultCamera);
    EXPECT_EQ(lens.LensIndex, 10);
    // Fields the lens choice does not touch, such as Scale, pass through from base.
    EXPECT_EQ(zoom.Scale, 12);
    // With a camera and a focal length given, both are kept as they are.
    const Corrections given = PrepareLensChoice(lens, base, {3, 7, 5});
    EXPECT_EQ(given.FocalLength, 5);
    EXPECT_EQ(given.CameraPosition, 7);
    EXPECT_EQ(lens.LensIndex, 3);
}

}  // namespace
}  // namespace kelvaro::cli
