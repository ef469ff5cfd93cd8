// Lists of photos, the run report, extreme picture shapes and the small promises of the
// command line: each photo's result is named after it, the report never lands on a file
// of the run, every shape is corrected or refused with a reason, and the exit code says
// what happened.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(CliRun, ANulSeparatedListNamesEachResultAfterItsOwnPhoto) {
    const std::string a = Photo("a.jpg", 240, 160), b = Photo("b.jpg", 160, 240);
    const std::vector<char> photoB = test::ReadBytes(b);
    WriteText(folder.File("list0"), a + std::string(1, '\0') + b + std::string(1, '\0'));

    // Read as lines, the list would be one path cut at its first NUL: refused, nothing done,
    // the photo named last untouched although the output folder is the photos' own.
    Run({"--metadata", "off", "--from", folder.File("list0"), "-o", folder.Path().string()});
    EXPECT_EQ(exitCode, 2) << printed;
    EXPECT_NE(printed.find("--from0"), std::string::npos) << printed;
    EXPECT_EQ(test::ReadBytes(b), photoB);

    Run({"--metadata", "off", "--from0", folder.File("list0"), "-o", folder.File("out")});
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(Read(folder.File("out/a.jpg")).width, 240);
    EXPECT_EQ(Read(folder.File("out/b.jpg")).width, 160);
}

TEST_F(CliRun, TheReportIsNeverAPhotoOrResultOfTheRunAndItsFailuresAreErrors) {
    const std::string photo = Photo("a.jpg");
    const std::vector<char> before = test::ReadBytes(photo);
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string report;
        std::string output;
        int exitCode;
    } cases[] = {
        {"the photo", photo, folder.File("b.jpg"), 2},
        {"the photo by another spelling", folder.Path().string() + "/./a.jpg", folder.File("b.jpg"), 2},
        {"the result", folder.File("c.jpg"), folder.File("c.jpg"), 2},
        {"a FIFO nobody reads", folder.File("fifo"), folder.File("d.jpg"), 2},
        {"a folder", folder.Path().string(), folder.File("e.jpg"), 2},
        {"a new file", folder.File("report.jsonl"), folder.File("f.jpg"), 0},
    };
    for (const auto& c : cases) {
        Run({"--metadata", "off", "--report", c.report, photo, "-o", c.output});
        EXPECT_EQ(exitCode, c.exitCode) << c.name << ": " << printed;
        EXPECT_EQ(test::ReadBytes(photo), before) << c.name;
        if (c.exitCode != 0) {
            EXPECT_NE(printed.find("--report"), std::string::npos) << c.name << ": " << printed;
        }
    }
    if (geteuid() != 0) {
        Run({"--metadata", "off", "--report", "/proc/version", photo, "-o", folder.File("g.jpg")});
        EXPECT_NE(exitCode, 0) << printed;
    }
}

TEST_F(CliRun, EveryPictureShapeIsCorrectedOrRefusedWithAReason) {
    const struct {
        int width, height;
        bool tooThin;  // else corrected, or refused with a reason of its own (no frame fits)
    } shapes[] = {
        {2048, 1, true}, {2144, 1, true}, {4097, 2, true}, {1, 3000, true}, {1, 1, false},
        {2, 2, false},   {256, 1, false}, {3, 500, false}, {1, 256, false},
    };
    for (const char* crop : {"auto", "inside", "entire"}) {
        for (const auto& s : shapes) {
            const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
            const std::string photo = Photo(name + ".tif", s.width, s.height);
            const std::string output = folder.File(name + "-" + crop + ".tif");
            Run({"--metadata", "off", "--crop", crop, photo, "-o", output});
            SCOPED_TRACE(name + " " + crop + ": " + printed);
            // A shape it cannot correct is the photo's own: refused, not worth retrying.
            ASSERT_TRUE(exitCode == 0 || exitCode == cli::kExitPhotosRefused);
            EXPECT_EQ(fs::exists(output), exitCode == 0);
            if (exitCode != 0) {
                EXPECT_NE(printed.find("kelvaro-cli: /"), std::string::npos);  // names a file and why
            }
            EXPECT_EQ(printed.find("too thin") != std::string::npos, s.tooThin);
        }
    }
    // In a batch the photos after a refused one are still done, and reported.
    fs::create_directory(folder.File("batch"));
    Photo("batch/a.jpg", 2048, 1);
    Photo("batch/b.jpg", 240, 160);
    Run({"--metadata", "off", "--crop", "auto", "--report", folder.File("batch.jsonl"), folder.File("batch"), "-o",
         folder.File("batch-out")});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    EXPECT_TRUE(fs::exists(folder.File("batch-out/b.jpg")));
    const std::string report = ReadText(folder.File("batch.jsonl"));
    EXPECT_NE(report.find("b.jpg"), std::string::npos) << report;
    EXPECT_NE(report.find("too thin"), std::string::npos) << report;
}

TEST_F(CliRun, ATiffsDepthFollowsItsOwnExtensionNotItsFolders) {
    fs::create_directory(folder.File("old.tiffs"));
    const std::string sixteen = Photo("c.tiff.tif", 120, 80, true);
    const std::string inFolder = Photo("old.tiffs/d.tif", 120, 80, true);
    const std::string eight = Photo("e.jpg", 120, 80);
    Run({"--metadata", "off", "--bits", "original", sixteen, "-o", folder.File("c-out.tif")});
    EXPECT_EQ(Read(folder.File("c-out.tif")).bits, 48) << printed;
    Run({"--metadata", "off", "--bits", "original", inFolder, "-o", folder.File("d-out.tif")});
    EXPECT_EQ(Read(folder.File("d-out.tif")).bits, 48) << printed;
    fs::create_directory(folder.File("scans.tiff"));
    Run({"--metadata", "off", "--bits", "16", "--compression", "none", eight, "-o", folder.File("scans.tiff/out.tif")});
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(Read(folder.File("scans.tiff/out.tif")).bits, 48);
    // Uncompressed: the 48-bit pixels alone fill most of the file.
    EXPECT_GT(fs::file_size(folder.File("scans.tiff/out.tif")), 120u * 80u * 6u);
}

TEST_F(CliRun, SmallPromisesOfTheCommandLine) {
    const std::string photo = Photo("a.jpg");

    // Numbers as a shell loop writes them, and whole bounds printed whole.
    for (const char* shard : {"1e0/3", "+1/+3", "1.0/3", " 1/3"}) {
        Run({"--metadata", "off", "--shard", shard, photo, "-o", folder.File("s")});
        EXPECT_EQ(exitCode, 2) << shard << ": " << printed;
    }
    Run({"--memory-limit", "10", photo, "-o", folder.File("m.jpg")});
    EXPECT_NE(printed.find("1048576"), std::string::npos) << printed;

    // The same photo twice is done once, and that is success.
    Run({"--metadata", "off", photo, photo, folder.Path().string() + "/./a.jpg", "-o", folder.File("twice.jpg")});
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_TRUE(fs::is_regular_file(folder.File("twice.jpg")));

    // A list of one photo goes into the folder it names, made when missing.
    WriteText(folder.File("one"), photo + "\n");
    Run({"--metadata", "off", "--from", folder.File("one"), "-o", folder.File("listed")});
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_TRUE(fs::is_regular_file(folder.File("listed/a.jpg")));

    // Refused runs leave no folder of their own behind.
    Run({"--metadata", "off", photo, "-o", folder.File("sub/../a.jpg")});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    EXPECT_FALSE(fs::exists(folder.File("sub")));
    Run({"--metadata", "off", "--report", photo, photo, Photo("b.jpg"), "-o", folder.File("new-folder")});
    EXPECT_EQ(exitCode, 2) << printed;
    EXPECT_FALSE(fs::exists(folder.File("new-folder")));

    // A preset's camera that does not fit its lens is blamed on the preset.
    Run({"--save-preset", folder.File("p.preset"), "--lens", "3", "--camera", "5"});
    std::string preset = ReadText(folder.File("p.preset"));
    preset.replace(preset.find("lens = 3"), 8, "lens = 1");
    WriteText(folder.File("p.preset"), preset);
    Run({"--metadata", "off", "--preset", folder.File("p.preset"), photo, "-o", folder.File("p.jpg")});
    EXPECT_EQ(exitCode, 2) << printed;
    EXPECT_NE(printed.find("preset " + folder.File("p.preset")), std::string::npos) << printed;
    EXPECT_EQ(printed.find("option --camera"), std::string::npos) << printed;

    // Without ExifTool the results lack their metadata, as after a failed copy.
    const std::string bin = fs::path(KELVARO_CLI).parent_path().string();
    int code = -1;
    const std::string said = test::RunAndRead(
        "/usr/bin/env", {"PATH=" + folder.File("no-tools"), KELVARO_CLI, photo, "-o", folder.File("plain.jpg")}, &code,
        true);
    EXPECT_EQ(code, 3) << said;
    EXPECT_TRUE(fs::is_regular_file(folder.File("plain.jpg")));
}

TEST_F(CliRun, ANameThatIsNotUtf8GivesAReportLineJsonReadersAccept) {
    const std::string photo = Photo("caf\xE9.jpg");  // Latin-1
    const std::string report = folder.File("r.jsonl");
    Run({"--metadata", "off", "--report", report, photo, "-o", folder.File("out.jpg")});
    ASSERT_EQ(exitCode, 0) << printed;
    int code = -1;
    const std::string parsed =
        test::RunAndRead("/usr/bin/python3",
                         {"-c",
                          "import json,os,sys; l=json.loads(open(sys.argv[1],encoding='utf-8').readline()); "
                          "print(os.path.basename(os.fsencode(l['input'])) == b'caf\\xe9.jpg')",
                          report},
                         &code, true);
    EXPECT_EQ(code, 0) << parsed;
    EXPECT_NE(parsed.find("True"), std::string::npos) << parsed << ReadText(report);
}

}  // namespace
}  // namespace kelvaro
