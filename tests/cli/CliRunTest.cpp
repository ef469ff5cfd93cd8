/*
 * Drives the kelvaro-cli program through the CliRun fixture. Each test makes photos in the
 * fixture's scratch folder with Photo and calls Run, or a shell pipeline, with an argument list.
 * It then checks the exitCode and printed text that the run leaves, and reads the results back
 * with Read or as raw bytes. Each Run replaces exitCode and printed, so every check must follow
 * the run it belongs to. The tests cover format and depth, bad command lines, exit statuses,
 * progress logs, piping, naming patterns, parallel jobs, cropping, metadata and the informational
 * options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro {
namespace {

// Each case converts a 240 by 160 photo and checks two things: the size is kept, and the depth (24
// or 48 bits per pixel) follows either the input or the options given.
TEST_F(CliRun, OnePhotoToJpgAndTiffOfEachDepth) {
    const std::string jpg = Photo("photo.jpg");
    // The extra arguments make a 240 by 160 TIFF that the cases below read back at 48 bits, while
    // the default JPG and the default TIFF read back at 24.
    const std::string tiff16 = Photo("deep.tif", 240, 160, true);
    const std::string tiff8 = Photo("flat.tif");
    // bits is the per-pixel total that Read reports: 24 for 8 bits a channel, 48 after --bits 16.
    struct Case {
        std::string input, output;
        std::vector<std::string> options;
        int bits;
    };
    // Without --bits the depth follows the input: the deep TIFF gives 48 and the other photos give
    // 24. Case f shows that a JPG made from the deep TIFF still comes out at 24.
    const Case cases[] = {
        {jpg, "a.jpg", {}, 24},
        {jpg, "b.tif", {}, 24},
        {jpg, "c.tif", {"--bits", "16"}, 48},  // 16 bits from an 8-bit photo
        {tiff16, "d.tif", {}, 48},             // "original" keeps a 48-bit TIFF deep
        {tiff8, "e.tif", {}, 24},
        {tiff16, "f.jpg", {"--projection", "rectilinear"}, 24},
        {tiff16, "g.tiff", {"--bits", "8", "--compression", "none"}, 24},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        // Metadata copying is switched off, so these cases check only the size and depth of the
        // pixels. The options go first, with the input and the -o output last.
        args.insert(args.end(), {"--metadata", "off", c.input, "-o", folder.File(c.output)});
        Run(args);
        // ASSERT stops the test at the first failed run, because reading a result that was not
        // written would only add noise. The output name and the printed text identify the case.
        ASSERT_EQ(exitCode, 0) << c.output << ": " << printed;
        EXPECT_EQ(printed, "");  // quiet when not on a terminal
        const Shape s = Read(folder.File(c.output));
        EXPECT_EQ(s.width, 240) << c.output;
        EXPECT_EQ(s.height, 160) << c.output;
        EXPECT_EQ(s.bits, c.bits) << c.output;
    }
}

// Every invalid command line must fail with a nonzero status and a message that starts with the
// program's prefix. Afterwards the scratch folder must still hold only the input photo.
TEST_F(CliRun, BadOptionsWriteNothingAndSaySo) {
    const std::string jpg = Photo("photo.jpg");
    // The cases are a negative --scale, --lens given together with --camera, a .png output name,
    // and an output path equal to the input.
    const std::vector<std::vector<std::string>> cases = {
        {"--scale", "-81", jpg, "-o", folder.File("out.jpg")},
        {"--lens", "1", "--camera", "3", jpg, "-o", folder.File("out.jpg")},
        {jpg, "-o", folder.File("out.png")},
        {jpg, "-o", jpg},
    };
    for (const auto& args : cases) {
        Run(args);
        EXPECT_NE(exitCode, 0) << args.front();
        // rfind starting at position 0 can only match at the very start, so this checks that the
        // message begins with the prefix rather than merely containing it.
        EXPECT_EQ(printed.rfind("kelvaro-cli: ", 0), 0u) << printed;
    }
    // The listing is compared whole, so any file that a refused run created, finished or not,
    // fails this check.
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"photo.jpg"});
}

// What a scheduler acts on: 1 is worth another run, 4 is not (the same photos are
// refused again), and when both happen 1 wins, so nothing retryable is left behind.
TEST_F(CliRun, TheExitStatusSaysWhetherAnotherRunCanHelp) {
    namespace fs = std::filesystem;
    // Each folder sets up one outcome. good holds only a photo. broken and mixed add a text file
    // named like a JPG. blocked and mixed meet a folder already standing at their result's path.
    // clash holds two photos that are both named a.jpg. empty has no photo.
    fs::create_directories(folder.Path() / "good");
    fs::create_directories(folder.Path() / "broken");
    fs::create_directories(folder.Path() / "blocked");
    fs::create_directories(folder.Path() / "mixed");
    fs::create_directories(folder.Path() / "empty");
    fs::create_directories(folder.Path() / "clash/x");
    fs::create_directories(folder.Path() / "clash/y");
    Photo("good/a.jpg");
    Photo("broken/a.jpg");
    std::ofstream(folder.File("broken/b.jpg")) << "not a photo at all";
    Photo("blocked/a.jpg");
    Photo("mixed/a.jpg");
    std::ofstream(folder.File("mixed/b.jpg")) << "not a photo at all";
    Photo("clash/x/a.jpg");
    Photo("clash/y/a.jpg");
    std::ofstream(folder.File("empty/notes.txt")) << "no photo here";
    // a-file is an ordinary file, so an output folder asked for beneath it cannot be created.
    std::ofstream(folder.File("a-file")) << "in the way";
    // A folder where a result goes cannot be replaced by it: a write that fails.
    fs::create_directories(folder.Path() / "out-blocked/a.jpg");
    fs::create_directories(folder.Path() / "out-mixed/a.jpg");
    struct Case {
        const char* what;
        std::vector<std::string> inputs;
        std::string output;
        int exitCode;
    };
    // Refused photos give kExitPhotosRefused. A failed write gives kExitPhotoNotWritten even when
    // a photo was refused as well, as in mixed and in the a-file case. A wrong output name gives
    // kExitBadCommandLine.
    const Case cases[] = {
        {"every result written", {"good"}, "out-good", cli::kExitSuccess},
        {"a file that is not a photo", {"broken"}, "out-broken", cli::kExitPhotosRefused},
        {"two photos of one name", {"clash/x/a.jpg", "clash/y/a.jpg"}, "out-clash", cli::kExitPhotosRefused},
        {"a folder without photos", {"empty"}, "out-empty", cli::kExitPhotosRefused},
        {"a result that cannot be published", {"blocked"}, "out-blocked", cli::kExitPhotoNotWritten},
        {"both: the retryable one wins", {"mixed"}, "out-mixed", cli::kExitPhotoNotWritten},
        {"an output folder that cannot be made", {"good", "broken"}, "a-file/out", cli::kExitPhotoNotWritten},
        {"an output that is not a photo's name", {"good/a.jpg"}, "out.png", cli::kExitBadCommandLine},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels every failure inside this iteration with the case's description.
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--metadata", "off"};
        // Inputs are passed as full paths inside the scratch folder, and all of a case's inputs go
        // to a single run.
        for (const std::string& input : c.inputs) args.push_back(folder.File(input));
        args.insert(args.end(), {"-o", folder.File(c.output)});
        Run(args);
        EXPECT_EQ(exitCode, c.exitCode) << printed;
    }
}

// A log (standard error not a terminal) gets a line per photo when asked, and the run
// ends with its counts; without the option it stays quiet.
TEST_F(CliRun, ProgressLinesForALogEndWithTheCounts) {
    // Three photos plus one text file named d.jpg make a run of four with exactly one refusal, and
    // that refusal sets the exit status.
    std::filesystem::create_directory(folder.Path() / "in");
    for (const char* name : {"in/a.jpg", "in/b.jpg", "in/c.jpg"}) Photo(name);
    std::ofstream(folder.File("in/d.jpg")) << "not a photo at all";
    // --progress lines asks for one line per photo even though the output here is not a terminal.
    Run({"--metadata", "off", "--progress", "lines", "--threads", "1", folder.File("in"), "-o", folder.File("out")});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    // Fragments are matched rather than whole lines because each line carries a duration. a.jpg's
    // line says it was written, the last position is [4/4], d.jpg's line says it was refused, and
    // the summary gives the total of 4 followed by counts that add up to 4.
    const std::vector<std::string> says = {"] " + folder.File("in/a.jpg") + ": written in ", "[4/4] ",
                                           folder.File("in/d.jpg") + ": refused in ", "kelvaro-cli: 4 photos in ",
                                           "3 written, 0 skipped, 1 refused, 0 failed\n"};
    for (const std::string& said : says) EXPECT_NE(printed.find(said), std::string::npos) << said << " in " << printed;
    // Counts at most every hour instead: only the last photo's line, the problem and the end.
    Run({"--metadata", "off", "--progress-every", "3600", folder.File("in"), "-o", folder.File("every")});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    // The periodic summary shows the position [4/4] and a rate per minute, and d.jpg's refusal is
    // still reported in this mode.
    for (const char* said :
         {"kelvaro-cli: [4/4] in ", "per minute): 3 written, 0 skipped, 1 refused, 0 failed\n", "d.jpg"})
        EXPECT_NE(printed.find(said), std::string::npos) << said << " in " << printed;
    // With a period of one hour, neither a per-photo line for a.jpg nor an earlier position such
    // as [1/4] may appear.
    EXPECT_EQ(printed.find("a.jpg"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("[1/4]"), std::string::npos) << printed;
    // Without a --progress option this run prints no summary, even though --skip-existing has
    // results to skip.
    Run({"--metadata", "off", "--skip-existing", folder.File("in"), "-o", folder.File("out")});
    EXPECT_EQ(printed.find("photos in"), std::string::npos) << printed;
    // An unknown --progress value is a command-line error.
    Run({"--progress", "sometimes", folder.File("in"), "-o", folder.File("out")});
    EXPECT_EQ(exitCode, cli::kExitBadCommandLine) << printed;
}

// One photo in a pipeline: "-" in, "-o -" out, through a temporary folder that goes with the run.
TEST_F(CliRun, APhotoFromStandardInputToStandardOutput) {
    const std::string jpg = Photo("a.jpg"), tif = Photo("b.tif", 240, 160, true);
    const std::string temporary = folder.File("tmp");
    std::filesystem::create_directory(temporary);
    // The program runs under /bin/sh so that its standard input and output can be redirected from
    // and to files. The executable, the temporary folder, the photo and the result arrive as $0 to
    // $3, so paths stay quoted. TMPDIR sends the run's temporary files to a folder the test can
    // inspect.
    auto piped = [&](const std::string& photo, const std::string& options, const std::string& result) {
        printed = test::RunAndRead(
            "/bin/sh",
            {"-c", "TMPDIR=\"$1\" \"$0\" " + options + " < \"$2\" > \"$3\"", KELVARO_CLI, temporary, photo, result},
            &exitCode, true);
    };
    // The piped and direct runs must give byte-identical JPGs, so reading from standard input
    // changes nothing in the result.
    piped(jpg, "- -o -", folder.File("piped.jpg"));
    ASSERT_EQ(exitCode, 0) << printed;
    Run({jpg, "-o", folder.File("direct.jpg")});
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(test::ReadBytes(folder.File("piped.jpg")), test::ReadBytes(folder.File("direct.jpg")));

    // The result keeps the photo's format unless --format asks for another; a file input works too.
    piped(tif, "--metadata off - -o -", folder.File("piped.tif"));
    ASSERT_EQ(exitCode, 0) << printed;
    // 48 bits shows that the piped TIFF kept both its format and its depth without any --format.
    EXPECT_EQ(Read(folder.File("piped.tif")).bits, 48);
    // Here the input is a file path and the output goes to standard output. --format tif turns the
    // JPG into a TIFF at the JPG's 24 bits.
    piped(jpg, "--metadata off --format tif " + jpg + " -o -", folder.File("converted.tif"));
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(Read(folder.File("converted.tif")).bits, 24);

    // Not a photo: refused, and standard output gets nothing.
    std::ofstream(folder.File("text.jpg")) << "not a photo";
    piped(folder.File("text.jpg"), "- -o -", folder.File("nothing.jpg"));
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    // The shell creates the result file before the program starts, so an empty file, rather than a
    // missing one, shows that nothing was written.
    EXPECT_EQ(std::filesystem::file_size(folder.File("nothing.jpg")), 0u);
    // The folder given through TMPDIR must be empty again after a refused run.
    EXPECT_TRUE(std::filesystem::is_empty(temporary));

    // Standard input or output serves only a single photo. Each of these is a command-line error:
    // "-" mixed with another input, two inputs sent to "-o -", a folder sent to "-o -", and --from
    // - together with a "-" input.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"-", jpg, "-o", folder.File("o")},
                                                  {jpg, jpg + "x", "-o", "-"},
                                                  {folder.Path().string(), "-o", "-"},
                                                  {"--from", "-", "-", "-o", folder.File("o")}}) {
        Run(wrong);
        EXPECT_EQ(exitCode, cli::kExitBadCommandLine) << wrong[0] << ": " << printed;
    }
}

TEST_F(CliRun, ResultsInAFolderAreNamedAndConvertedAsAsked) {
    namespace fs = std::filesystem;
    fs::create_directory(folder.Path() / "in");
    Photo("in/a.jpg");
    Photo("in/b.tif", 240, 160, true);
    Photo("in/{stem}.jpg");  // a name holding the pattern's word is used as it is
    // The pattern puts each photo's stem before _kv, and --format tif makes every result a TIFF,
    // so a.jpg becomes a_kv.tif.
    Run({"--metadata", "off", "--name", "{stem}_kv", "--format", "tif", folder.File("in"), "-o", folder.File("out")});
    ASSERT_EQ(exitCode, 0) << printed;
    std::vector<std::string> written;
    // Collects the bare file names of everything written to out.
    for (const auto& entry : fs::directory_iterator(folder.Path() / "out"))
        written.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(written.begin(), written.end());
    // {stem}.jpg gives {stem}_kv.tif: the braces in the photo's own name are not expanded a second
    // time.
    EXPECT_EQ(written, (std::vector<std::string>{"a_kv.tif", "b_kv.tif", "{stem}_kv.tif"}));
    EXPECT_EQ(Read(folder.File("out/a_kv.tif")).bits, 24);
    EXPECT_EQ(Read(folder.File("out/b_kv.tif")).bits, 48);  // "original" depth: a 16-bit TIFF stays deep
    // A rerun finds its results under their new names.
    Run({"--metadata", "off", "--name", "{stem}_kv", "--format", "tif", "--skip-existing", "--progress", "lines",
         folder.File("in"), "-o", folder.File("out")});
    // With the same pattern the rerun finds all three results and writes none of them.
    EXPECT_NE(printed.find("0 written, 3 skipped"), std::string::npos) << printed;

    // Four refusals: a pattern without {stem}, which would give all three photos one name; a
    // pattern with a folder part; a PNG format; and a pattern used for a single photo whose output
    // file is named.
    const std::vector<std::vector<std::string>> refused = {
        {"--name", "same", folder.File("in"), "-o", folder.File("out2")},
        {"--name", "sub/{stem}", folder.File("in"), "-o", folder.File("out2")},
        {"--format", "png", folder.File("in"), "-o", folder.File("out2")},
        {"--name", "{stem}_kv", folder.File("in/a.jpg"), "-o", folder.File("one.jpg")},
    };
    for (const auto& args : refused) {
        Run(args);
        EXPECT_EQ(exitCode, cli::kExitBadCommandLine) << args[1] << ": " << printed;
    }
    // None of the refused runs may create the output folder.
    EXPECT_FALSE(fs::exists(folder.File("out2")));
}

// Within a folder the text file is ignored and the broken JPG is named and refused, while the
// other photos are still written.
TEST_F(CliRun, AFolderWithABrokenPhotoGoesOnWithTheOthers) {
    std::filesystem::create_directory(folder.Path() / "in");
    Photo("in/a.jpg");
    std::ofstream(folder.File("in/b.jpg")) << "not a photo at all";
    // The upper-case extension is kept in the result's name, and the file is still read back as a
    // deep TIFF.
    Photo("in/c.TIF", 200, 200, true);
    std::ofstream(folder.File("in/notes.txt")) << "ignored";
    Run({"--metadata", "off", folder.File("in"), "-o", folder.File("out")});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused);
    EXPECT_NE(printed.find("b.jpg"), std::string::npos) << printed;
    // Nothing is printed about a.jpg, which was written without trouble.
    EXPECT_EQ(printed.find("a.jpg"), std::string::npos) << printed;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "out"))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"a.jpg", "c.TIF"}));  // nothing partial or temporary
    EXPECT_EQ(Read(folder.File("out/c.TIF")).bits, 48);
}

TEST_F(CliRun, NeverOverwritesAPhoto) {
    const std::string jpg = Photo("photo.jpg");
    const auto before = test::ReadBytes(jpg);
    Run({folder.Path().string(), "-o", folder.Path().string()});  // results would land on the photos
    // The only photo's result would be the photo itself, so it is refused and named, and its bytes
    // must stay unchanged.
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused);
    EXPECT_NE(printed.find("photo.jpg"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(jpg), before);
}

// The same three photos converted with one job and with three must give byte-identical results, so
// the number of jobs does not change the output.
TEST_F(CliRun, ParallelFilesGiveTheSameResults) {
    std::filesystem::create_directory(folder.Path() / "in");
    for (const char* name : {"in/1.jpg", "in/2.jpg", "in/3.jpg"}) Photo(name, 300, 200);
    Run({"--metadata", "off", "--jobs", "1", folder.File("in"), "-o", folder.File("one")});
    ASSERT_EQ(exitCode, 0) << printed;
    Run({"--metadata", "off", "--jobs", "3", folder.File("in"), "-o", folder.File("three")});
    ASSERT_EQ(exitCode, 0) << printed;
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        EXPECT_EQ(test::ReadBytes(folder.File(std::string("one/") + name)),
                  test::ReadBytes(folder.File(std::string("three/") + name)))
            << name;
}

// A 600 by 400 photo corrected to a rectilinear projection and cropped automatically must lose
// some width and some height, yet stay larger than 240 by 80.
TEST_F(CliRun, AutoCropKeepsTheCoveredArea) {
    const std::string jpg = Photo("photo.jpg", 600, 400);
    Run({"--metadata", "off", "--projection", "rectilinear", "--crop", "auto", jpg, "-o", folder.File("auto.jpg")});
    ASSERT_EQ(exitCode, 0) << printed;
    const Shape s = Read(folder.File("auto.jpg"));
    EXPECT_LT(s.width, 600);
    EXPECT_LT(s.height, 400);
    EXPECT_GT(s.width, 240);  // never less than the middle fifth
    EXPECT_GT(s.height, 80);
}

TEST_F(CliRun, MetadataTravelsWithTheResult) {
    // The test is skipped, not failed, where exiftool cannot be found.
    if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    // The name starts with a dash and holds a space, so both the program and the metadata copy
    // must treat it as a file name.
    const std::string jpg = Photo("-dash and space.jpg");
    int code = -1;
    test::RunAndRead(FindExifTool(), {"-overwrite_original", "-Make=Kelvaro Test", "-Model=Fisheye 1", jpg}, &code);
    ASSERT_EQ(code, 0);
    // -- ends the options, so the dash-led name after it is read as an input.
    Run({"-o", folder.File("with.jpg"), "--", jpg});
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(test::ExifToolTags(folder.File("with.jpg"), {"Make", "Model"}),
              (std::vector<std::string>{"Kelvaro Test", "Fisheye 1"}));
    Run({"--metadata", "off", "-o", folder.File("without.jpg"), "--", jpg});
    ASSERT_EQ(exitCode, 0) << printed;
    // The helper reports "-" for a tag that the file does not have.
    EXPECT_EQ(test::ExifToolTags(folder.File("without.jpg"), {"Make"}), (std::vector<std::string>{"-"}));
}

// The informational options print and exit with status 0. Their line counts tie this test to the
// exact size of the lens and camera lists.
TEST_F(CliRun, ListsAndHelp) {
    Run({"--list-lenses"});
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 27);  // 23 lenses, a blank line, how auto chooses
    Run({"--list-cameras", "--lens", "3"});
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 119);
    Run({"--help"});
    EXPECT_NE(printed.find("Usage: kelvaro-cli"), std::string::npos);
    Run({"--version"});
    // The version text is compared exactly, including its trailing newline.
    EXPECT_EQ(printed, "kelvaro-cli 1.2.10\n");
}

}  // namespace
}  // namespace kelvaro
