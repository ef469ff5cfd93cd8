// The preset file: what is written reads back the same, and every kind of bad file is
// refused with a message naming what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestImages.h"
#include "engine/CorrectionFields.h"
#include "presets/Preset.h"
#include "presets/PresetFolder.h"
#include "support/FieldValues.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

Preset Named(const std::string& name) {
    // Every value stays at its start value; only the name is set.
    Preset p;
    p.Name = name;
    return p;
}

// Every value away from its start value, so a key read into the wrong field shows.
Preset Unusual() {
    Preset p;
    p.Name = "Drone, hall 2 (wide)";
    p.Values = testing::PinnedValueSet();
    p.Crop = PresetCrop::Frame;
    p.Frame = {0.1, 1.0 / 3.0, 0.95, 0.7};
    p.UseForLens = 23;
    return p;
}

// The name is compared first so that a mismatch shows in the message; the direct field checks
// catch a field that the writer and the reader both skip.
void ExpectSame(const Preset& a, const Preset& b) {
    EXPECT_EQ(a.Name, b.Name);
    // The text written is a function of every field, so equal texts mean equal presets
    // once the fields are known to be read at all (the checks below).
    EXPECT_EQ(PresetText(a), PresetText(b));
    EXPECT_EQ(a.Values.Rotation, b.Values.Rotation);
    EXPECT_EQ(a.Values.Projection, b.Values.Projection);
    EXPECT_EQ(a.Values.LensPosition, b.Values.LensPosition);
    EXPECT_EQ(a.Values.CameraPosition, b.Values.CameraPosition);
    EXPECT_EQ(a.Values.KeepProportions, b.Values.KeepProportions);
    EXPECT_EQ(a.Values.ShiftY, b.Values.ShiftY);
    EXPECT_EQ(a.Frame.Top, b.Frame.Top);
    EXPECT_EQ(a.Crop, b.Crop);
    EXPECT_EQ(a.UseForLens, b.UseForLens);
}

TEST(PresetFormat, RoundTripsEveryValue) {
    // Both the start values and a preset with every value moved must survive writing and reading.
    for (const Preset& original : {Named("Start values"), Unusual()}) {
        const PresetRead read = ParsePreset(PresetText(original));
        ASSERT_TRUE(read.Ok()) << read.Error;
        ExpectSame(original, read.Value);
    }
}

// Every field of the correction's table and of the preset reaches the file, changing its
// text, and comes back from it into its own place.
TEST(PresetFormat, EveryFieldIsWrittenAndRead) {
    // Baseline text: any field whose change leaves the text equal to this is not written.
    const std::string start = PresetText(Named("p"));
    auto roundTrip = [&](const Preset& p, std::string_view what) {
        EXPECT_NE(PresetText(p), start) << what;
        const PresetRead read = ParsePreset(PresetText(p));
        EXPECT_TRUE(read.Ok()) << read.Error;
        EXPECT_EQ(PresetText(read.Value), PresetText(p)) << what;
        return read.Value;
    };
    // The loop follows kCorrectionFields, so a field added to that table is tested without edits
    // here; AwayFromStart moves only field f.
    for (const CorrectionField& f : kCorrectionFields) {
        Preset p = Named("p");
        p.Values = testing::AwayFromStart(f);
        EXPECT_TRUE(testing::SameField(f, roundTrip(p, f.Key).Values, p.Values)) << f.Key;
    }
    const Preset u = Unusual();
// This covers preset fields outside the correction table; #f names the field in messages, and
// do/while(false) makes each use a single statement.
#define FIELD(f)                                  \
    do {                                          \
        Preset p = Named("p");                    \
        p.f = u.f;                                \
        EXPECT_EQ(roundTrip(p, #f).f, u.f) << #f; \
    } while (false)
    FIELD(Crop);
    FIELD(Frame.Left);
    FIELD(Frame.Top);
    FIELD(Frame.Right);
    FIELD(Frame.Bottom);
    FIELD(UseForLens);
#undef FIELD
}

// Only the first match is replaced. A missing line fails the test and leaves the text unchanged,
// so no case can pass on unedited text.
std::string Replace(std::string text, const std::string& line, const std::string& with) {
    const auto at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.replace(at, line.size(), with);
    return text;
}

// Files already on disk: written by every version byte for byte alike, and read back into
// the values they were written from.
TEST(PresetFormat, StoredTextStaysTheSame) {
    // The exact text for Unusual: keys in a fixed order, flags as on or off, and fractions in
    // shortest round-trip form, so 1/3 is written with 16 digits.
    const std::string unusual =
        "# Kelvaro preset\n"
        "format = 2\n"
        "name = Drone, hall 2 (wide)\n"
        "projection = cylindrical-h\n"
        "crop = frame\n"
        "linear = off\n"
        "fit-corners = off\n"
        "auto-crop = off\n"
        "keep-proportions = on\n"
        "crop-inside = off\n"
        "nearest-preview = off\n"
        "lens = 23\n"
        "camera = 117\n"
        "focal = 1000\n"
        "warp = -240\n"
        "rotation = -12.34\n"
        "perspective-v = 3.5\n"
        "perspective-h = -0.01\n"
        "center-edges-v = 15\n"
        "center-edges-h = -7\n"
        "slim-fat = -10\n"
        "final-rotation = 89.99\n"
        "distortion = -14.5\n"
        "hv = 33\n"
        "scale = -80\n"
        "move-x = 60\n"
        "move-y = -3\n"
        "frame-left = 0.1\n"
        "frame-top = 0.3333333333333333\n"
        "frame-right = 0.95\n"
        "frame-bottom = 0.7\n"
        "use-for-lens = 23\n";
    const std::string start =
        "# Kelvaro preset\n"
        "format = 2\n"
        "name = p\n"
        "projection = cylindrical-v\n"
        "crop = entire\n"
        "linear = on\n"
        "fit-corners = on\n"
        "auto-crop = on\n"
        "keep-proportions = off\n"
        "crop-inside = on\n"
        "nearest-preview = on\n"
        "lens = 1\n"
        "camera = 0\n"
        "focal = 18\n"
        "warp = 0\n"
        "rotation = 0\n"
        "perspective-v = 0\n"
        "perspective-h = 0\n"
        "center-edges-v = 0\n"
        "center-edges-h = 0\n"
        "slim-fat = 0\n"
        "final-rotation = 0\n"
        "distortion = 0\n"
        "hv = 0\n"
        "scale = 0\n"
        "move-x = 0\n"
        "move-y = 0\n"
        "frame-left = 0\n"
        "frame-top = 0\n"
        "frame-right = 1\n"
        "frame-bottom = 1\n"
        "use-for-lens = 0\n";
    // Both texts must match byte for byte, not just parse back equal.
    EXPECT_EQ(PresetText(Unusual()), unusual);
    EXPECT_EQ(PresetText(Named("p")), start);

    // LensPosition 4 is written as "lens = 5", so the file counts lenses from 1. 0.1 + 0.2 is
    // written as 0.30000000000000004, and 1e-5 as 1e-05.
    Preset fractions = Named("b");
    Corrections& v = fractions.Values;
    v.Rotation = 0.1 + 0.2;
    v.PerspectiveV = -10;
    v.PerspectiveH = 1e-5;
    v.Projection = ProjectionKind::Rectilinear;
    v.LensPosition = 4;
    v.FocalLength = 12;
    v.RotationFinal = -0.05;
    v.Distortion = 0.1;
    fractions.Crop = PresetCrop::Auto;
    const std::string text = PresetText(fractions);
    for (const char* line : {"projection = rectilinear\n", "crop = auto\n", "lens = 5\n", "focal = 12\n",
                             "rotation = 0.30000000000000004\n", "perspective-v = -10\n", "perspective-h = 1e-05\n",
                             "final-rotation = -0.05\n", "distortion = 0.1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Stored text must read back into the preset it came from, including values ExpectSame does
    // not compare directly.
    for (const auto& [stored, written] : {std::pair{unusual, Unusual()}, std::pair{start, Named("p")}}) {
        const PresetRead read = ParsePreset(stored);
        ASSERT_TRUE(read.Ok()) << read.Error;
        ExpectSame(read.Value, written);
        EXPECT_EQ(read.Value.Values.NearestPreview, written.Values.NearestPreview);
        EXPECT_EQ(read.Value.Values.Warp, written.Values.Warp);
        EXPECT_EQ(read.Value.Values.Distortion, written.Values.Distortion);
    }
    // A preset of the first format made its frames by the older rule, and keeps doing so.
    for (const auto& [stored, written] : {std::pair{unusual, Unusual()}, std::pair{start, Named("p")}}) {
        // The first-format text drops the crop-inside line and sets format 1. CropInside must then
        // read false, even though the start text says on.
        const std::string flag = written.Values.CropInside ? "crop-inside = on\n" : "crop-inside = off\n";
        const std::string first = Replace(Replace(stored, "format = 2\n", "format = 1\n"), flag, "");
        const PresetRead read = ParsePreset(first);
        ASSERT_TRUE(read.Ok()) << read.Error;
        EXPECT_FALSE(read.Value.Values.CropInside);
        Preset older = written;
        older.Values.CropInside = false;
        ExpectSame(read.Value, older);
    }
}

TEST(PresetFormat, IgnoresUnknownKeysCommentsAndSpacing) {
    // A leading comment, an unknown key with spaces around it, a blank line, and a trailing key
    // with extra '=' signs must all pass without changing any value.
    std::string text = "# written by a later version\n  x-future-key = 42  \n\n" + PresetText(Unusual());
    text += "another-key=with=equals\n";
    const PresetRead read = ParsePreset(text);
    ASSERT_TRUE(read.Ok()) << read.Error;
    ExpectSame(Unusual(), read.Value);
}

TEST(PresetFormat, RefusesBadFilesNamingTheProblem) {
    const std::string good = PresetText(Named("p"));
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // part of the message
    };
    // Each case damages the good text once. Cutting 3 bytes ends it inside a line; cutting before
    // "warp" ends it between lines, so warp and every key after it are missing. A left edge of 1
    // equals the right edge and is reported against frame-right.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"only blanks", " \n\n", "empty"},
        {"truncated in a line", good.substr(0, good.size() - 3), "truncated"},
        {"truncated between lines", good.substr(0, good.find("warp")), "'warp' is missing"},
        {"no format", Replace(good, "format = 2\n", ""), "'format' is missing"},
        {"newer format", Replace(good, "format = 2", "format = 3"), "'format' is 3, newer"},
        {"format not a number", Replace(good, "format = 2", "format = one"), "'format' takes"},
        {"not key = value", good + "just words\n", "is not 'key = value'"},
        {"key twice", good + "scale = 3\n", "'scale' is given twice"},
        {"unknown projection", Replace(good, "projection = cylindrical-v", "projection = fisheye"),
         "'projection' takes"},
        {"unknown crop", Replace(good, "crop = entire", "crop = half"), "'crop' takes"},
        {"flag not on/off", Replace(good, "linear = on", "linear = true"), "'linear' takes on or off"},
        {"number is text", Replace(good, "scale = 0", "scale = big"), "'scale' takes a whole number"},
        {"whole number with a fraction", Replace(good, "hv = 0", "hv = 1.5"), "'hv' takes a whole number"},
        {"above range", Replace(good, "distortion = 0", "distortion = 15.01"),
         "'distortion' takes a number from -15 to 15"},
        {"below range", Replace(good, "lens = 1", "lens = 0"), "'lens' takes a whole number from 1 to 23"},
        {"not finite", Replace(good, "rotation = 0", "rotation = nan"), "'rotation' takes"},
        {"frame outside picture", Replace(good, "frame-right = 1", "frame-right = 1.2"), "'frame-right' takes"},
        {"frame inside out", Replace(good, "frame-left = 0", "frame-left = 1"), "'frame-right' must be greater"},
        {"no name", Replace(good, "name = p\n", ""), "'name' is missing"},
        {"name with slash", Replace(good, "name = p", "name = ../../etc/passwd"), "'name'"},
        {"name with dots", Replace(good, "name = p", "name = a..b"), "may not hold '..'"},
        {"empty name", Replace(good, "name = p", "name ="), "needs a name"},
    };
    for (const Case& c : cases) {
        // The file name passed in must start every error message, followed by ": ".
        const PresetRead read = ParsePreset(c.text, "x.preset");
        EXPECT_FALSE(read.Ok()) << c.what;
        EXPECT_NE(read.Error.find(c.message), std::string::npos) << c.what << ": " << read.Error;
        EXPECT_EQ(read.Error.rfind("x.preset: ", 0), 0u) << c.what << ": " << read.Error;
    }
}

TEST(PresetNames, RefusesNamesThatCouldLeaveTheFolder) {
    // Refused: empty names, either slash, a leading dot, "..", and a tab. Accepted: a dot inside a
    // name and non-ASCII letters.
    for (const char* name : {"", "a/b", "/abs", "..", "../x", "x/..", "a\\b", ".hidden", "tab\there"})
        EXPECT_FALSE(CheckPresetName(name).Ok()) << name;
    for (const char* name : {"Drone", "hall 2 (wide)", "Objektiv ä 8mm", "a.b"})
        EXPECT_TRUE(CheckPresetName(name).Ok()) << name;
    // For a refused name, PresetPath returns an empty string rather than a path.
    EXPECT_TRUE(PresetPath("/tmp/presets", "../x").empty());
}

struct PresetFolderTest : ::testing::Test {
    test::ScratchFolder scratch;
    // The presets folder is not created here, so each test starts with it absent.
    std::string folder = scratch.File("presets");
};

TEST_F(PresetFolderTest, SavesListsRenamesAndDeletesInsideTheFolder) {
    // An absent folder lists as empty, not as an error.
    EXPECT_TRUE(ListPresets(folder).empty());  // absent folder
    Preset p = Unusual();
    p.Name = "b";
    ASSERT_TRUE(SaveNamedPreset(folder, p).Ok());
    p.Name = "a";
    ASSERT_TRUE(SaveNamedPreset(folder, p).Ok());
    // The list is sorted by name, not by save order: b was saved first.
    EXPECT_EQ(ListPresets(folder), (std::vector<std::string>{"a", "b"}));

    const PresetRead read = ReadNamedPreset(folder, "b");
    ASSERT_TRUE(read.Ok()) << read.Error;
    EXPECT_EQ(read.Value.Values.Warp, -240);

    // Renaming onto an existing name is refused.
    EXPECT_FALSE(RenamePreset(folder, "a", "b").Ok());  // would replace another preset
    ASSERT_TRUE(RenamePreset(folder, "a", "c").Ok());
    EXPECT_EQ(ListPresets(folder), (std::vector<std::string>{"b", "c"}));
    // Renaming also rewrites the name stored inside the file.
    EXPECT_EQ(ReadNamedPreset(folder, "c").Value.Name, "c");
    ASSERT_TRUE(DeletePreset(folder, "b").Ok());
    EXPECT_EQ(ListPresets(folder), (std::vector<std::string>{"c"}));

    p.Name = "../escape";
    EXPECT_FALSE(SaveNamedPreset(folder, p).Ok());
    EXPECT_FALSE(RenamePreset(folder, "c", "../escape").Ok());
    EXPECT_FALSE(DeletePreset(folder, "../presets/c").Ok());
    EXPECT_FALSE(ReadNamedPreset(folder, "../presets/c").Ok());
    // After the refused calls, the scratch folder holds only the presets folder, so nothing was
    // written beside it.
    EXPECT_EQ(scratch.Listing(), (std::vector<std::string>{"presets"}));
    EXPECT_EQ(ListPresets(folder), (std::vector<std::string>{"c"}));
}

TEST_F(PresetFolderTest, ReplacesWholeAndRefusesOversizedFiles) {
    Preset p = Named("x");
    ASSERT_TRUE(SaveNamedPreset(folder, p).Ok());
    p.Values.Scale = 12;
    // Saving under an existing name replaces the file, and the later read sees Scale 12.
    ASSERT_TRUE(SaveNamedPreset(folder, p).Ok());
    EXPECT_EQ(ReadNamedPreset(folder, "x").Value.Values.Scale, 12);
    EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), false);
    // A single entry shows the save left no temporary file beside the preset.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no temporary left

    // A 100000-byte file is refused as too large, and a missing one as unreadable, each with its
    // own message.
    std::ofstream(folder + "/big.preset") << std::string(100000, '#') << "\n";
    const PresetRead big = ReadNamedPreset(folder, "big");
    EXPECT_NE(big.Error.find("too large"), std::string::npos) << big.Error;
    EXPECT_NE(ReadNamedPreset(folder, "absent").Error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace kelvaro
