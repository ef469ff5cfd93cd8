// kelvaro-cli: the correction engine for scripts, servers and large batches.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/RenderThreads.h"

#include "cli/CliOptions.h"
#include "cli/CreatedFolders.h"
#include "cli/InputList.h"
#include "cli/JobLimit.h"
#include "cli/PhotoCorrector.h"
#include "cli/PresetOptions.h"
#include "cli/RunReport.h"
#include "cli/TaskPlan.h"
#include "cli/TerminalText.h"
#include "engine/EngineSetup.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/InterruptCleanup.h"
#include "imageio/MetadataCopy.h"
#include "engine/LensPreparation.h"
#include "imageio/PhotoLoader.h"
#include "processing/OutputPlan.h"

using namespace kelvaro;
using namespace kelvaro::cli;

namespace {

void ListLenses() {
    LensModel lens;
    StartEngine(lens, Corrections{});
    for (int k = 1; k <= 23; ++k) std::printf("%2d  %s\n", k, lens.LensTable[k].Name.c_str());
    std::printf(
        "\nWith --lens auto (the default) each photo chooses: the lens its EXIF lens text or\n"
        "ExifTool's LensID names; else, when it names none of these, lens 2 for a circular\n"
        "picture and lens 1 for one that fills the frame; else lens 1.\n");
}

// The camera list as the window shows it for the chosen lens.
void ListCameras(const CliOptions& options) {
    struct Printer : ChoiceList {
        int position = 0;
        void Clear() override { position = 0; }
        void Add(const std::string& item) override { std::printf("%3d  %s\n", position++, item.c_str()); }
        void SetEnabled(bool) override {}
        void Select(int) override {}
    } printer;
    LensModel lens;
    StartEngine(lens, options.values);
    SelectLens(lens, options.values.LensPosition + 1, options.values);
    FillCameraTable(lens, &printer);
}

// One status line on a terminal, rewritten in place; nothing when the output is not a terminal.
// Every text passes TerminalSafe: file names reach the terminal only as text.
class ProgressLine {
public:
    explicit ProgressLine(int total) : total_(total), terminal_(isatty(STDERR_FILENO) != 0) {}

    void Show(int done, const std::string& name, int percent) {
        if (!terminal_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        std::fprintf(stderr, "\r\033[K[%d/%d] %s %d%%", done, total_, TerminalSafe(name).c_str(), percent);
        std::fflush(stderr);
    }

    void Line(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (terminal_) std::fprintf(stderr, "\r\033[K");
        std::fprintf(stderr, "%s\n", TerminalSafe(text).c_str());
    }

    void Finish() {
        if (terminal_) std::fprintf(stderr, "\r\033[K");
    }

private:
    int total_;
    bool terminal_;
    std::mutex mutex_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(parsed.error).c_str());
        return kExitBadCommandLine;
    }
    CliOptions options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitSuccess;
    }
    if (options.version) {
        std::printf("kelvaro-cli %s\n", KELVARO_VERSION);
        return 0;
    }
    if (options.listLenses || options.listCameras) {
        if (options.listLenses) ListLenses();
        if (options.listCameras) ListCameras(options);
        return 0;
    }
    if (options.listPresets) return ListPresetsCommand();
    if (!options.savePreset.empty()) return SavePresetCommand(options);
    if (!options.from.empty()) {
        const ListSeparator separator = options.fromNulSeparated ? ListSeparator::Nul : ListSeparator::Line;
        if (const std::string problem = ReadInputList(options.from, separator, options.inputs); !problem.empty()) {
            std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(problem).c_str());
            return kExitBadCommandLine;
        }
        if (options.inputs.empty()) {
            std::fprintf(stderr, "kelvaro-cli: option %s: no photo listed\n",
                         options.fromNulSeparated ? "--from0" : "--from");
            return kExitBadCommandLine;
        }
    }
    if (const Status fits = PhotoCorrector::CheckAgainstLens(options); !fits.ok()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(fits.error).c_str());
        return kExitBadCommandLine;
    }
    // Ctrl-C and SIGTERM remove the temporary file of a result in progress and end at once.
    EndCleanlyOnInterrupt();

    // A run that fails before writing anything takes the folders it made away again.
    CreatedFolders createdFolders;
    auto failBeforeWork = [&](const std::string& problem, int code) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(problem).c_str());
        createdFolders.RemoveEmpty();
        return code;
    };
    TaskPlan plan = PlanTasks(options.inputs, options.output, createdFolders, options.recursive, !options.from.empty());
    if (!plan.error.empty()) return failBeforeWork(plan.error, kExitPhotoNotWritten);
    // The report is one more file the run writes: never onto a photo or a result of the run.
    if (!options.report.empty()) {
        std::vector<std::string> results;
        for (const FileTask& task : plan.tasks) results.push_back(task.output);
        if (const std::string clash = CheckSideFile(options.report, plan.photos, results); !clash.empty())
            return failBeforeWork("option --report: " + clash + "; nothing done", kExitBadCommandLine);
    }
    KeepShard(plan, options.shard, options.shards);
    {
        std::vector<std::string> cleaned;
        for (const FileTask& task : plan.tasks) {
            const std::string folder = std::filesystem::absolute(task.output).parent_path().string();
            if (std::find(cleaned.begin(), cleaned.end(), folder) != cleaned.end()) continue;
            cleaned.push_back(folder);
            RemoveStaleTemporaries(folder);
        }
    }
    RunReport runReport(options.report);
    if (!runReport.Error().empty()) return failBeforeWork(runReport.Error(), kExitBadCommandLine);

    ProgressLine progress(static_cast<int>(plan.tasks.size()));
    for (const std::string& refused : plan.refused) progress.Line("kelvaro-cli: " + refused);

    const std::string exiftool = options.metadata ? FindExifTool() : std::string();
    if (options.metadata && exiftool.empty())
        progress.Line("kelvaro-cli: exiftool not found; results are written without metadata");

    int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(plan.tasks.size())));
    if (jobs > 1) {
        const std::uint64_t limit =
            options.memoryLimitMB > 0 ? options.memoryLimitMB << 20 : DefaultDecodeMemoryLimit();
        std::uint64_t perJob = 0;
        for (const FileTask& task : plan.tasks) perJob = std::max(perJob, JobMemoryNeed(task.input, limit));
        const int fitting = JobsWithinMemory(jobs, perJob, limit);
        if (fitting < jobs) {
            progress.Line("kelvaro-cli: running " + std::to_string(fitting) + " jobs instead of " +
                          std::to_string(jobs) + ": the largest photo may need " + std::to_string(perJob >> 20) +
                          " MB per job and the memory limit is " + std::to_string(limit >> 20) + " MB");
            jobs = fitting;
        }
    }
    const int renderThreads = std::max(1, DefaultRenderThreads() / jobs);
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<int> failed{static_cast<int>(plan.refused.size())};
    std::atomic<int> withoutMetadata{0};
    std::atomic<int> written{0};

    // One ExifTool for the whole run, started by the first photo that needs it.
    LensIdReader lensIds;
    // A single photo is on disk when kelvaro-cli ends; a batch waits for the disk
    // once, after its last photo, instead of after every one.
    const bool batch = plan.tasks.size() > 1;
    // A worker's thread ends only when every photo is done: the helpers a thread starts die
    // with it (ChildProcess.h), and the one ExifTool may still be answering the others.
    std::latch allDone(jobs);
    auto worker = [&] {
        PhotoCorrector corrector(options, renderThreads, exiftool, &lensIds, !batch);
        for (size_t i = next++; i < plan.tasks.size(); i = next++) {
            const FileTask& task = plan.tasks[i];
            const int number = done + 1;
            ReportLine line;
            line.input = task.input;
            line.output = task.output;
            std::error_code ec;
            // Results are published whole, so one that exists is complete.
            if (options.skipExisting && std::filesystem::exists(task.output, ec)) {
                ++done;
                line.skipped = true;
                runReport.Add(line);
                continue;
            }
            const auto started = std::chrono::steady_clock::now();
            if (const auto folder = std::filesystem::path(task.output).parent_path(); !folder.empty())
                createdFolders.Make(folder.string(), ec);
            const CorrectionReport report =
                corrector.Correct(task, [&](int percent) { progress.Show(number, task.input, percent); });
            ++done;
            if (options.verbose && !corrector.LastChoice().empty())
                progress.Line(task.input + ": " + corrector.LastChoice());
            // What this photo was corrected with, its own lens where it named one.
            line.lens = corrector.Used().LensPosition + 1;
            line.camera = corrector.Used().CameraPosition;
            line.focal = corrector.Used().FocalLength;
            line.detected = report.detected;
            line.width = report.width;
            line.height = report.height;
            line.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            line.error = report.status.error;
            runReport.Add(line);
            if (!report.status.ok()) {
                ++failed;
                progress.Line("kelvaro-cli: " + report.status.error);
                continue;
            }
            if (!report.damage.empty()) progress.Line("kelvaro-cli: warning: " + report.damage);
            if (!report.metadataProblem.empty()) {
                ++withoutMetadata;
                progress.Line("kelvaro-cli: " + report.metadataProblem);
            } else if (options.metadata && exiftool.empty()) {
                ++withoutMetadata;  // said once, above
            }
            ++written;
        }
        allDone.arrive_and_wait();
    };
    std::vector<std::thread> workers;
    for (int j = 1; j < jobs; ++j) workers.emplace_back(worker);
    worker();
    for (std::thread& t : workers) t.join();

    if (batch) {
        std::vector<std::string> synced;
        for (const FileTask& task : plan.tasks) {
            const std::string folder = std::filesystem::absolute(task.output).parent_path().string();
            if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
            synced.push_back(folder);
            if (const Status s = SyncFileSystem(folder); !s.ok()) {
                progress.Line("kelvaro-cli: " + s.error);
                ++failed;
            }
        }
    }
    if (const std::string reportProblem = runReport.WriteError(); !reportProblem.empty()) {
        progress.Line("kelvaro-cli: " + reportProblem);
        ++failed;
    }
    progress.Finish();
    if (written == 0 && failed > 0) createdFolders.RemoveEmpty();
    if (failed > 0) return kExitPhotoNotWritten;
    return withoutMetadata > 0 ? kExitMetadataNotCopied : kExitSuccess;
}
