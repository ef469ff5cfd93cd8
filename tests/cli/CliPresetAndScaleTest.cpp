// kelvaro-cli with presets and over many photos: --preset/--save-preset/--list-presets,
// --from, --recursive, --skip-existing (after a run killed with SIGKILL), --shard and --report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "CliRun.h"
#include "cli/CliOptions.h"
#include "imageio/ChildProcess.h"
#include "imageio/MetadataCopy.h"
#include "presets/PresetFolder.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// Whole file contents read in binary, so images and reports can be compared byte for byte.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below `folder`, by its path relative to it, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Keys are paths relative to the folder and std::map keeps them sorted, so two trees compare
    // equal only with the same names and the same bytes; a missing folder makes the iterator
    // throw.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = Bytes(entry.path());
    return files;
}

// Splits text on newlines; a final newline adds no empty line and a trailing '\r' stays in its
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Fixture adding a preset folder inside the scratch folder; every kelvaro-cli child started by a
// test inherits its path through KELVARO_PRESETS_DIR.
struct CliScale : CliRun {
    std::string presets = folder.File("presets");
    // Overwrites any value already set, so only this test's preset folder is read.
    CliScale() { setenv("KELVARO_PRESETS_DIR", presets.c_str(), 1); }
    // Unset again so the variable does not carry into later tests in the same process.
    ~CliScale() override { unsetenv("KELVARO_PRESETS_DIR"); }

    // A folder of `count` photos named p00.jpg, p01.jpg, ...
    std::string PhotoFolder(const std::string& name, int count, int width = 240, int height = 160) {
        fs::create_directories(folder.Path() / name);
        // to_string(100 + i).substr(1) pads to two digits: i = 3 gives "103", then "03", so names
        // sort in the order made; this holds for up to 100 photos.
        for (int i = 0; i < count; ++i) Photo(name + "/p" + std::to_string(100 + i).substr(1) + ".jpg", width, height);
        return folder.File(name);
    }

    // Its messages go to `messages`, to be shown when it fails.
    pid_t Start(const std::vector<std::string>& arguments, const std::string& messages) {
        // Starts kelvaro-cli without waiting, unlike Run, so several can run at once; the caller
        // must WaitForExit on the returned pid.
        std::string error;
        // O_CLOEXEC keeps this descriptor out of other children; it is handed to this child as its
        // Error descriptor, and the parent's copy is closed once StartProcess returns.
        const int said = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ChildDescriptors descriptors;
        descriptors.Error = said;
        const pid_t child = StartProcess(KELVARO_CLI, arguments, descriptors, error);
        if (said >= 0) close(said);
        // A failed start is recorded as a test failure with StartProcess's message, and the pid is
        // still returned.
        EXPECT_GT(child, 0) << error;
        return child;
    }
};

TEST_F(CliScale, APresetGivesTheSameResultAsItsOptionsAndLaterOptionsOverrideIt) {
    const std::string photo = Photo("photo.jpg", 300, 200);
    // The options the preset is saved from, also run directly to give the reference result.
    const std::vector<std::string> shaping = {"--lens",  "5",  "--rotation", "3.25", "--projection", "rectilinear",
                                              "--scale", "12", "--move-x",   "4",    "--crop",       "auto"};
    std::vector<std::string> args = shaping;
    args.insert(args.end(), {"--save-preset", "hall"});
    Run(args);
    ASSERT_EQ(exitCode, 0) << printed;
    Run({"--list-presets"});
    EXPECT_EQ(printed, "hall\n");

    // Appends metadata off, the photo and the named output, then returns the written file's bytes
    // so results can be compared as bytes.
    auto Result = [&](std::vector<std::string> options, const std::string& name) {
        options.insert(options.end(), {"--metadata", "off", photo, "-o", folder.File(name)});
        Run(options);
        EXPECT_EQ(exitCode, 0) << name << ": " << printed;
        return Bytes(folder.File(name));
    };
    const std::string direct = Result(shaping, "direct.jpg");
    EXPECT_EQ(Result({"--preset", "hall"}, "by-name.jpg"), direct);
    // A preset may also be given as the path of its .preset file, not only by name.
    EXPECT_EQ(Result({"--preset", presets + "/hall.preset"}, "by-file.jpg"), direct);
    // Options before --preset give way to the preset: --scale 40 alone differs from it, but placed
    // before the preset it yields the preset's result.
    EXPECT_NE(Result({"--scale", "40", "--preset", "hall"}, "before.jpg"), Result({"--scale", "40"}, "plain.jpg"));
    EXPECT_EQ(Result({"--scale", "40", "--preset", "hall"}, "before2.jpg"), direct);  // the preset wins
    std::vector<std::string> overridden = shaping;
    overridden.insert(overridden.end(), {"--scale", "-5"});
    // An override after the preset must equal the shaping options with the same override appended.
    EXPECT_EQ(Result({"--preset", "hall", "--scale", "-5"}, "after.jpg"), Result(overridden, "overridden.jpg"));
}

TEST_F(CliScale, APresetSetsCameraAndCropUntilLaterOptionsChangeThem) {
    // A preset built in code rather than from options, carrying a camera and a fixed crop frame.
    Preset hall;
    hall.Name = "hall";
    hall.Values.LensPosition = 4;
    hall.Values.CameraPosition = 7;
    hall.Values.Scale = 9;
    hall.Crop = PresetCrop::Frame;
    hall.Frame = {0.25, 0.25, 0.75, 0.5};
    ASSERT_TRUE(SaveNamedPreset(presets, hall).Ok());
    // Only parses, never runs: the fixed input and output are appended and the parse must succeed.
    auto parse = [](std::vector<std::string> args) {
        args.insert(args.end(), {"in.jpg", "-o", "out.jpg"});
        const cli::ParseResult r = cli::ParseCommandLine(args);
        EXPECT_EQ(r.Error, "");
        return r.Options;
    };
    const cli::CliOptions plain = parse({"--preset", "hall"});
    EXPECT_EQ(plain.Camera, 7);
    EXPECT_EQ(plain.Values.Scale, 9);
    EXPECT_EQ(plain.Crop, cli::CropChoice::Frame);
    EXPECT_EQ(plain.Frame.Bottom, 0.5);
    // The same order rule holds for the camera: one given before --preset gives way to the
    // preset's 7, one after it stays.
    EXPECT_EQ(parse({"--camera", "3", "--preset", "hall"}).Camera, 7);
    EXPECT_EQ(parse({"--preset", "hall", "--camera", "3"}).Camera, 3);
    // Choosing a lens after the preset drops the preset's camera, leaving Camera empty.
    EXPECT_FALSE(parse({"--preset", "hall", "--lens", "4"}).Camera.has_value());  // the new lens's default
    EXPECT_EQ(parse({"--preset", "hall", "--crop", "auto"}).Crop, cli::CropChoice::Auto);
    // The automatic frame's two rules: the covered area, or the largest rectangle inside it.
    EXPECT_FALSE(parse({"--preset", "hall", "--crop", "auto"}).Values.CropInside);
    EXPECT_TRUE(parse({"--crop", "auto", "--preset", "hall", "--crop", "inside"}).Values.CropInside);
    // --crop inside is the automatic crop with CropInside set, so Crop reads Auto.
    EXPECT_EQ(parse({"--crop", "inside"}).Crop, cli::CropChoice::Auto);
    EXPECT_EQ(parse({"--preset", "hall", "--scale", "-3"}).Values.Scale, -3);
    EXPECT_EQ(parse({"--scale", "-3", "--preset", "hall"}).Values.Scale, 9);

    const std::string photo = Photo("photo.jpg", 400, 200);
    Run({"--preset", "hall", "--metadata", "off", photo, "-o", folder.File("framed.jpg")});
    ASSERT_EQ(exitCode, 0) << printed;
    // The frame's fractions set the output size: 0.75 - 0.25 of 400 wide is 200, and 0.5 - 0.25 of
    // 200 high is 50.
    EXPECT_EQ(Read(folder.File("framed.jpg")).width, 200);
    EXPECT_EQ(Read(folder.File("framed.jpg")).height, 50);
}

TEST_F(CliScale, BadPresetsAreRefusedAndNothingIsWrittenOutsideTheFolder) {
    const std::string photo = Photo("photo.jpg");
    fs::create_directories(presets);
    // A preset file that reads but holds a projection word the parser refuses.
    std::ofstream(presets + "/wide.preset") << "format = 1\nname = wide\nprojection = fisheye\n";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case must exit 2 with its message: a bad value, a missing preset, names holding '..',
    // and save names that would leave the preset folder.
    const Case cases[] = {
        {{"--preset", "wide", photo, "-o", folder.File("o.jpg")}, "'projection' takes"},
        {{"--preset", "absent", photo, "-o", folder.File("o.jpg")}, "cannot read"},
        {{"--preset", "..", photo, "-o", folder.File("o.jpg")}, "may not hold '..'"},
        {{"--save-preset", "../escape"}, "must end in .preset"},
        {{"--save-preset", ".."}, "may not"},
        {{"--save-preset", "a..b"}, "may not hold '..'"},
    };
    for (const Case& c : cases) {
        Run(c.args);
        EXPECT_EQ(exitCode, 2) << c.args[1];
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.args[1] << ": " << printed;
    }
    // After all the failed cases the scratch folder holds only the photo and the preset folder,
    // and the preset folder still only wide.preset.
    EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"photo.jpg", "presets"}));
    EXPECT_EQ(Tree(presets).size(), 1u);
}

TEST_F(CliScale, FromAFileAndFromStandardInput) {
    const std::string in = PhotoFolder("in", 3);
    // The list has a blank line and a CRLF ending; only the two named photos may come out, so the
    // blank line must be skipped and the '\r' dropped from the name.
    std::ofstream(folder.File("list.txt")) << in << "/p02.jpg\n\n" << in << "/p00.jpg\r\n";
    Run({"--metadata", "off", "--from", folder.File("list.txt"), "-o", folder.File("a")});
    ASSERT_EQ(exitCode, 0) << printed;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Tree(folder.File("a"))) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"p00.jpg", "p02.jpg"}));

    // Runs through a shell: sh -c passes KELVARO_CLI as $0, and --from - reads the names that ls
    // pipes to standard input.
    printed = test::RunAndRead(
        "/bin/sh", {"-c", "ls " + in + "/*.jpg | \"$0\" --metadata off --from - -o " + folder.File("b"), KELVARO_CLI},
        &exitCode, true);
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(Tree(folder.File("b")).size(), 3u);

    // A list holding no names is a usage error, exit 2, even though the file exists.
    std::ofstream(folder.File("empty.txt")) << "\n";
    Run({"--from", folder.File("empty.txt"), "-o", folder.File("c")});
    EXPECT_EQ(exitCode, 2) << printed;
}

TEST_F(CliScale, RecursiveKeepsTheSubFolders) {
    const std::string in = PhotoFolder("in", 1);
    PhotoFolder("in/day 2", 2);
    PhotoFolder("in/day 2/late", 1);
    // Without --recursive only the top-level photo is taken.
    Run({"--metadata", "off", in, "-o", folder.File("flat")});
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(Tree(folder.File("flat")).size(), 1u);
    Run({"--metadata", "off", "--recursive", in, "-o", folder.File("deep")});
    ASSERT_EQ(exitCode, 0) << printed;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Tree(folder.File("deep"))) names.push_back(name);
    // Sub-folder paths, spaces included, are kept below the output folder; the names come sorted
    // from the map.
    EXPECT_EQ(names, (std::vector<std::string>{"day 2/late/p00.jpg", "day 2/p00.jpg", "day 2/p01.jpg", "p00.jpg"}));

    // A result may never land on a photo of the run, sub-folders included.
    Run({"--metadata", "off", "--recursive", in, "-o", in});
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused);
    EXPECT_EQ(Tree(in).size(), 4u);
}

TEST_F(CliScale, ThreeShardsAtOnceWriteWhatOneRunWrites) {
    const std::string in = PhotoFolder("in", 10);
    // One unsharded run gives the reference tree.
    Run({"--metadata", "off", in, "-o", folder.File("whole")});
    ASSERT_EQ(exitCode, 0) << printed;
    std::vector<pid_t> shards;
    // Three shards started together, sharing one output folder and appending to one report file.
    for (int k = 1; k <= 3; ++k)
        shards.push_back(Start({"--metadata", "off", "--shard", std::to_string(k) + "/3", "--report",
                                folder.File("report.jsonl"), in, "-o", folder.File("sharded")},
                               folder.File("shard" + std::to_string(k) + ".txt")));
    for (int k = 1; k <= 3; ++k) {
        const ExitStatus status = WaitForExit(shards[k - 1]);
        EXPECT_TRUE(status.Succeeded()) << "shard " << k << ": " << status.Describe() << "\n"
                                        << Bytes(folder.File("shard" + std::to_string(k) + ".txt"));
    }
    // Together the shards must write exactly the files and bytes of the single run.
    EXPECT_EQ(Tree(folder.File("sharded")), Tree(folder.File("whole")));
    const std::vector<std::string> lines = Lines(Bytes(folder.File("report.jsonl")));
    EXPECT_EQ(lines.size(), 10u);  // every photo exactly once
    for (int i = 0; i < 10; ++i) {
        // The "in" prefix and the closing quote and comma tie each match to the input field, so a
        // photo counted twice would fail.
        const std::string name = "/p0" + std::to_string(i) + ".jpg\",";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find("in" + name) != std::string::npos; }),
                  1)
            << name;
    }

    // Shard numbers must lie in 1..N: 4/3 and 0/3 are both usage errors, exit 2.
    Run({"--shard", "4/3", in, "-o", folder.File("x")});
    EXPECT_EQ(exitCode, 2);
    Run({"--shard", "0/3", in, "-o", folder.File("x")});
    EXPECT_EQ(exitCode, 2);
}

// strace, when it may trace here, counts every call naming a file.
TEST_F(CliScale, AShardOfATenThousandNameListLooksAtItsOwnPhotosOnly) {
    const std::string strace = "/usr/bin/strace";
    // Skips rather than fails when strace is missing or cannot trace, which a trial run on
    // /bin/true finds out.
    if (!fs::exists(strace)) GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    int traceable = -1;
    test::RunAndRead(strace, {"-f", "-qq", "-o", "/dev/null", "/bin/true"}, &traceable, true);
    if (traceable != 0) GTEST_SKIP() << "strace cannot trace on this machine";

    // 10,000 names; only the ten of shard 7 of 1000 exist, so a shard that looked at any
    // other one would see it missing as well as name it in a traced call.
    fs::create_directories(folder.Path() / "in");
    std::ofstream list(folder.File("list.txt"));
    std::set<std::string> own;
    for (int i = 0; i < 10000; ++i) {
        // Five-digit names from substr(1) of 100000 + i, all of one length, so a match below can
        // cut each name at a fixed size.
        const std::string name = "in/n" + std::to_string(100000 + i).substr(1) + ".jpg";
        list << folder.File(name) << "\n";
        // Only i % 1000 == 6 is made: 6, 1006, ..., 9006, ten photos, the ones shard 7 of 1000 is
        // expected to own.
        if (i % 1000 == 6) own.insert(Photo(name));
    }
    list.close();
    const std::string log = folder.File("trace.log");
    // The leak check of an address-sanitized build cannot run under a tracer.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Keeps any sanitizer options already set and appends detect_leaks=0; -E hands the result to
    // the traced program.
    const std::string untraceable = "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
    printed = test::RunAndRead(
        strace,
        {"-f", "-qq", "-s", "4096", "-e", "trace=%file", "-E", untraceable, "-o", log, KELVARO_CLI, "--metadata", "off",
         "--shard", "7/1000", "--from", folder.File("list.txt"), "-o", folder.File("out")},
        &exitCode, true);
    ASSERT_EQ(exitCode, 0) << printed;
    // Every owned photo, and nothing more, comes out.
    EXPECT_EQ(Tree(folder.File("out")).size(), own.size());

    std::set<std::string> looked;
    for (const std::string& line : Lines(Bytes(log))) {
        // Collects every listed name found anywhere in the log, several per line if need be; the
        // set must equal the owned names, so no other entry of the list was opened or looked up.
        for (std::size_t at = line.find(folder.File("in/n")); at != std::string::npos;
             at = line.find(folder.File("in/n"), at + 1))
            looked.insert(line.substr(at, folder.File("in/n00000.jpg").size()));
    }
    EXPECT_EQ(looked, own);
}

TEST_F(CliScale, ARunKilledHalfwayAndRunAgainWritesEveryPhotoOnce) {
    // Large photos and one job slow the run enough to kill it while results are still being
    // written.
    const std::string in = PhotoFolder("in", 24, 1600, 1067);
    const fs::path out = folder.File("out");
    const pid_t child = Start({"--metadata", "off", "--jobs", "1", in, "-o", out.string()}, folder.File("run.txt"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Counts entries in the output folder; with the error_code overload, exists returns false
    // instead of throwing before the folder is made.
    auto written = [&] {
        std::error_code ec;
        return fs::exists(out, ec) ? std::distance(fs::directory_iterator(out), fs::directory_iterator()) : 0;
    };
    // Polls every 2 ms until four results exist or 60 seconds pass.
    while (written() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(child, SIGKILL);
    const ExitStatus killed = WaitForExit(child);
    // If the process exited on its own, there is nothing half-done to test.
    ASSERT_FALSE(killed.Exited) << "the run ended before it could be stopped";

    // Only whole results are there, each readable, and nothing else.
    std::map<std::string, fs::file_time_type> before;
    // Every entry must load at full width 1600, so the kill left no partial file; times are kept
    // to show that the rerun leaves them alone.
    for (const auto& entry : fs::directory_iterator(out)) {
        EXPECT_EQ(Read(entry.path().string()).width, 1600) << entry.path();
        before[entry.path().filename().string()] = entry.last_write_time();
    }
    // Between 4 and 23 results: some written, some not.
    ASSERT_GE(before.size(), 4u);
    ASSERT_LT(before.size(), 24u);

    // The rerun must fill in the rest without rewriting: 24 files, the earlier ones with unchanged
    // times, and one report line per photo with a skip for each kept result.
    Run({"--metadata", "off", "--skip-existing", "--report", folder.File("report.jsonl"), in, "-o", out.string()});
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(written(), 24);
    for (const auto& [name, time] : before) EXPECT_EQ(fs::last_write_time(out / name), time) << name;
    const std::vector<std::string> lines = Lines(Bytes(folder.File("report.jsonl")));
    ASSERT_EQ(lines.size(), 24u);
    size_t skipped = 0;
    for (const std::string& line : lines) skipped += line.find("\"skipped\":true") != std::string::npos;
    EXPECT_EQ(skipped, before.size());

    // The same run once more makes nothing again.
    Run({"--metadata", "off", "--skip-existing", in, "-o", out.string()});
    EXPECT_EQ(exitCode, 0);
    for (const auto& [name, time] : before) EXPECT_EQ(fs::last_write_time(out / name), time) << name;
}

TEST_F(CliScale, TheReportHasOneLinePerPhotoWithWhatWasUsed) {
    const std::string in = PhotoFolder("in", 2, 300, 200);
    // A broken file whose name holds quotes, to check JSON escaping and the refused path.
    std::ofstream(folder.File("in/broken \"q\".jpg")) << "not a photo";
    Run({"--metadata", "off", "--lens", "4", "--focal", "15", "--report", folder.File("r.jsonl"), in, "-o",
         folder.File("out")});
    // One refused photo turns the run's exit code into kExitPhotosRefused even though the others
    // are written.
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    const std::vector<std::string> lines = Lines(Bytes(folder.File("r.jsonl")));
    ASSERT_EQ(lines.size(), 3u);
    // Sorted input order: the broken photo's name sorts first.
    EXPECT_NE(lines[0].find("broken \\\"q\\\".jpg\""), std::string::npos) << lines[0];
    for (const char* field : {"\"output\":null,", "\"lens\":null,", "\"width\":null,", "\"status\":\"refused\","})
        EXPECT_NE(lines[0].find(field), std::string::npos) << field << " in " << lines[0];
    // A refused photo carries an error text, never null.
    EXPECT_EQ(lines[0].find("\"error\":null"), std::string::npos) << lines[0];
    const std::string expected =
        "{\"input\":\"" + in + "/p00.jpg\",\"output\":\"" + folder.File("out") + "/p00.jpg\",\"lens\":4,\"camera\":";
    // rfind at position 0 is a prefix test: the line must start with the input, output and lens
    // fields in that order.
    EXPECT_EQ(lines[1].rfind(expected, 0), 0u) << lines[1];
    for (const char* field : {"\"focal\":15,", "\"detected\":false,", "\"width\":300,", "\"height\":200,",
                              "\"seconds\":", "\"skipped\":false,", "\"error\":null,", "\"status\":\"written\",",
                              "\"schema\":1,", "\"time\":\"20", "\"host\":\"", "\"shard\":null}"})
        EXPECT_NE(lines[1].find(field), std::string::npos) << field << " in " << lines[1];
}

// The value of a field as it stands in a report line.
std::string Field(const std::string& line, const std::string& key) {
    const std::string wanted = "\"" + key + "\":";
    const auto at = line.find(wanted);
    if (at == std::string::npos) return "<none>";
    const auto from = at + wanted.size();
    const auto end = line[from] == '"' ? line.find('"', from + 1) + 1 : line.find_first_of(",}", from);
    return line.substr(from, end - from);
}

// Shards, a rerun and their reports: every photo of the plan has one line per run (the
// refused ones too, in one shard only), a skip says what is there, and --summarize folds
// them all into one final record per photo.
TEST_F(CliScale, ReportsOfShardsAndRerunsFoldIntoOneRecordPerPhoto) {
    const std::string in = PhotoFolder("in", 4, 300, 200);
    std::ofstream(folder.File("in/zz-broken.jpg")) << "not a photo";
    // other/p00.jpg would land on the same output name as in/p00.jpg, so one of the two must be
    // refused.
    PhotoFolder("other", 1, 300, 200);  // other/p00.jpg: the name of in/p00.jpg
    const std::vector<std::string> inputs = {in, folder.File("other/p00.jpg")};
    // Every run shares the inputs, the output folder and --skip-existing, and writes its own
    // report.
    auto run = [&](std::vector<std::string> options, const std::string& report) {
        options.insert(options.end(), {"--metadata", "off", "--skip-existing", "--report", folder.File(report)});
        options.insert(options.end(), inputs.begin(), inputs.end());
        options.insert(options.end(), {"-o", folder.File("out")});
        Run(options);
        return Lines(Bytes(folder.File(report)));
    };
    // The two shards run one after the other, with separate reports.
    const std::vector<std::string> first = run({"--shard", "1/2"}, "r1.jsonl");
    const int firstExit = exitCode;
    const std::vector<std::string> second = run({"--shard", "2/2"}, "r2.jsonl");
    const int secondExit = exitCode;
    // Six photos between the two shards, each once; the refused ones' shard says so.
    std::map<std::string, std::string> status;
    for (const auto* report : {&first, &second})
        for (const std::string& line : *report) {
            // emplace fails on a repeated input, so each photo must appear exactly once across
            // both reports.
            EXPECT_TRUE(status.emplace(Field(line, "input"), Field(line, "status")).second) << line;
            EXPECT_EQ(Field(line, "shard"), report == &first ? "\"1/2\"" : "\"2/2\"");
        }
    EXPECT_EQ(status.size(), 6u);
    EXPECT_EQ(status["\"" + folder.File("other/p00.jpg") + "\""], "\"refused\"");
    EXPECT_EQ(status["\"" + in + "/zz-broken.jpg\""], "\"refused\"");
    EXPECT_EQ(std::count_if(status.begin(), status.end(), [](const auto& s) { return s.second == "\"written\""; }), 4);
    // Refusals fall in one shard only, so at least one of the two ends with kExitPhotosRefused.
    EXPECT_TRUE((firstExit == cli::kExitPhotosRefused) || (secondExit == cli::kExitPhotosRefused));

    // A result lost since: the rerun makes it again and says what it found of the rest.
    fs::remove(folder.File("out/p01.jpg"));
    // Unsharded rerun: the removed p01 is written again, a skipped photo still reports its width
    // with lens null and its existing output, and the two refused stay refused.
    const std::vector<std::string> rerun = run({}, "r3.jsonl");
    EXPECT_EQ(exitCode, cli::kExitPhotosRefused) << printed;
    ASSERT_EQ(rerun.size(), 6u);
    for (const std::string& line : rerun) {
        if (Field(line, "input") == "\"" + in + "/p01.jpg\"") {
            EXPECT_EQ(Field(line, "status"), "\"written\"");
        } else if (Field(line, "status") == "\"skipped\"") {
            EXPECT_EQ(Field(line, "width"), "300") << line;
            EXPECT_EQ(Field(line, "lens"), "null") << line;
            EXPECT_NE(Field(line, "output"), "null") << line;
        } else {
            EXPECT_EQ(Field(line, "status"), "\"refused\"") << line;
        }
    }

    // --summarize reads the three reports and prints one final record per photo, keeping the
    // refusal exit code.
    int summarized = -1;
    const std::string final = test::RunAndRead(
        KELVARO_CLI, {"--summarize", folder.File("r1.jsonl"), folder.File("r2.jsonl"), folder.File("r3.jsonl")},
        &summarized, false);
    EXPECT_EQ(summarized, cli::kExitPhotosRefused);
    const std::vector<std::string> records = Lines(final);
    ASSERT_EQ(records.size(), 6u) << final;
    int written = 0;
    for (const std::string& record : records) written += Field(record, "status") == "\"written\"";
    EXPECT_EQ(written, 4) << final;  // a skip keeps the line of the run that wrote the result
    // Run captures the line giving the totals.
    Run({"--summarize", folder.File("r1.jsonl"), folder.File("r2.jsonl"), folder.File("r3.jsonl")});
    EXPECT_NE(printed.find("kelvaro-cli: 6 photos: 4 written, 0 skipped, 2 refused, 0 failed"), std::string::npos)
        << printed;
}

// A photo naming its lens is reported as detected, with the lens it was corrected with; so
// is one without EXIF, whose picture chose the full-frame profile.
TEST_F(CliScale, TheReportSaysWhatEachPhotoNamed) {
    // exiftool is needed to tag one photo with camera and lens fields.
    if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    const std::string in = PhotoFolder("in", 2, 300, 200);
    int tagged = -1;
    test::RunAndRead(FindExifTool(),
                     {"-q", "-overwrite_original", "-Make=OLYMPUS IMAGING CORP.", "-Model=E-M1",
                      "-LensModel=OLYMPUS M.8mm F1.8", "-FocalLength=8", in + "/p01.jpg"},
                     &tagged);
    ASSERT_EQ(tagged, 0);
    Run({"--metadata", "off", "--report", folder.File("r.jsonl"), in, "-o", folder.File("out")});
    EXPECT_EQ(exitCode, 0) << printed;
    // Report lines follow sorted input order: lines[0] is the untagged p00, expected on lens 1,
    // and lines[1] is the tagged p01, on another lens; both must say detected.
    const std::vector<std::string> lines = Lines(Bytes(folder.File("r.jsonl")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"lens\":1,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"detected\":true,"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].find("\"lens\":1,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"detected\":true,"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace kelvaro
