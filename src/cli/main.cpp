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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/RenderThreads.h"

#include "cli/CliOptions.h"
#include "cli/CreatedFolders.h"
#include "cli/InputList.h"
#include "cli/JobLimit.h"
#include "cli/PhotoCorrector.h"
#include "cli/PipedPhoto.h"
#include "cli/PresetOptions.h"
#include "cli/ProgressLine.h"
#include "cli/ReportSummary.h"
#include "cli/RunReport.h"
#include "cli/TaskPlan.h"
#include "cli/TerminalText.h"
#include "engine/EngineSetup.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/DeclaredSizeGuard.h"
#include "imageio/InterruptCleanup.h"
#include "imageio/MetadataCopy.h"
#include "engine/LensPreparation.h"
#include "imageio/PhotoLoader.h"
#include "processing/OutputPlan.h"

using namespace kelvaro;
using namespace kelvaro::cli;

namespace {

// Starts the engine with default corrections only to read the lens names.
void ListLenses() {
    LensModel lens;
    StartEngine(lens, Corrections{});
    // Positions 1 through 23 are printed; position 0 is not.
    for (int k = 1; k <= 23; ++k) std::printf("%2d  %s\n", k, lens.LensTable[k].Name.c_str());
    std::printf(
        "\nWith --lens auto (the default) each photo chooses: the lens its EXIF lens text or\n"
        "ExifTool's LensID names; else, when it names none of these, lens 2 for a circular\n"
        "picture and lens 1 for one that fills the frame; else lens 1.\n");
}

// The camera list as the window shows it for the chosen lens.
void ListCameras(const CliOptions& options) {
    // A ChoiceList that prints each camera FillCameraTable adds, numbered from 0, and ignores
    // enabling and selection.
    struct Printer : ChoiceList {
        int Position = 0;
        void Clear() override { Position = 0; }
        void Add(const std::string& item) override { std::printf("%3d  %s\n", Position++, item.c_str()); }
        void SetEnabled(bool) override {}
        void Select(int) override {}
    } printer;
    LensModel lens;
    StartEngine(lens, options.Values);
    // LensPosition counts from 0, while SelectLens is given it plus one, the same numbering the
    // report's lens field uses.
    SelectLens(lens, options.Values.LensPosition + 1, options.Values);
    FillCameraTable(lens, &printer);
}

// Final report lines go to standard output, and counts and problems go to standard error, so the
// output can itself be used as a report.
int SummarizeCommand(const std::vector<std::string>& reports) {
    const ReportSummary summary = SummarizeReports(reports);
    if (!summary.Error.empty()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(summary.Error).c_str());
        return kExitBadCommandLine;
    }
    for (const std::string& line : summary.Final) std::printf("%s\n", line.c_str());
    // Flushed so the lines come out before the counts when both streams go to one place.
    std::fflush(stdout);
    if (summary.NotUnderstood > 0)
        std::fprintf(stderr, "kelvaro-cli: %d lines are no report line and were left out\n", summary.NotUnderstood);
    std::fprintf(stderr, "kelvaro-cli: %s\n", SummaryCounts(summary).c_str());
    // Only failures and refusals decide the exit status. Missing metadata is not counted here.
    return RunExitStatus(summary.Failed, summary.Refused, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    // argv[0], the program's own name, is left out.
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(parsed.Error).c_str());
        return kExitBadCommandLine;
    }
    CliOptions options = parsed.Options;
    if (options.Help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitSuccess;
    }
    if (options.Version) {
        std::printf("kelvaro-cli %s\n", KELVARO_VERSION);
        return 0;
    }
    // Both lists can be asked for in one call, lenses first.
    if (options.ListLenses || options.ListCameras) {
        if (options.ListLenses) ListLenses();
        if (options.ListCameras) ListCameras(options);
        return 0;
    }
    if (options.ListPresets) return ListPresetsCommand();
    // With --summarize, the inputs are report files. This check comes before --from is read, so a
    // list file never adds to them.
    if (options.Summarize) return SummarizeCommand(options.Inputs);
    if (!options.SavePreset.empty()) return SavePresetCommand(options);
    if (!options.From.empty()) {
        const ListSeparator separator = options.FromNulSeparated ? ListSeparator::Nul : ListSeparator::Line;
        if (const std::string problem = ReadInputList(options.From, separator, options.Inputs); !problem.empty()) {
            std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(problem).c_str());
            return kExitBadCommandLine;
        }
        // An input list that yields no photo is refused as a command-line error.
        if (options.Inputs.empty()) {
            std::fprintf(stderr, "kelvaro-cli: option %s: no photo listed\n",
                         options.FromNulSeparated ? "--from0" : "--from");
            return kExitBadCommandLine;
        }
    }
    // Options that do not fit the chosen lens end the run before any file or folder is touched.
    if (const Status fits = PhotoCorrector::CheckAgainstLens(options); !fits.Ok()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(fits.Error).c_str());
        return kExitBadCommandLine;
    }
    // Ctrl-C and SIGTERM remove the temporary file of a result in progress and end at once.
    EndCleanlyOnInterrupt();

    // One photo through a pipeline, by way of a private temporary folder.
    std::optional<PipedPhoto> pipe;
    const bool toPipe = options.Output == "-";
    if (toPipe || (!options.Inputs.empty() && options.Inputs[0] == "-")) {
        // A binary result on a terminal would be useless and could act on the terminal, so it is
        // refused.
        if (toPipe && isatty(STDOUT_FILENO) != 0) {
            std::fprintf(stderr, "kelvaro-cli: -o -: standard output is a terminal; send it to a file or a pipe\n");
            return kExitBadCommandLine;
        }
        pipe.emplace();
        std::string problem = pipe->Error();
        // A piped input is replaced by the path of its copy in the temporary folder, and later
        // steps see only a file.
        if (problem.empty() && options.Inputs[0] == "-") options.Inputs[0] = pipe->ReadStandardInput(problem);
        if (!problem.empty()) {
            std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(problem).c_str());
            return kExitPhotoNotWritten;
        }
        std::error_code ec;
        if (toPipe && std::filesystem::is_directory(options.Inputs[0], ec)) {
            std::fprintf(stderr, "kelvaro-cli: -o - sends one photo to standard output, and %s is a folder\n",
                         TerminalSafe(options.Inputs[0]).c_str());
            return kExitBadCommandLine;
        }
        if (toPipe) {
            // The result goes to a temporary file whose extension comes from the input and
            // --format. The format is then cleared, because PlanTasks refuses --format when -o
            // names a single result.
            options.Output = pipe->ResultFile(PipedResultExtension(options.Inputs[0], options.FormatExtension));
            options.FormatExtension.clear();
        }
    }

    // A run that fails before writing anything takes the folders it made away again.
    CreatedFolders createdFolders;
    // Prints the problem, removes any folders this run created that are still empty, and returns
    // the exit code to use.
    auto failBeforeWork = [&](const std::string& problem, int code) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", TerminalSafe(problem).c_str());
        createdFolders.RemoveEmpty();
        return code;
    };
    TaskPlan plan = PlanTasks(options.Inputs, options.Output, createdFolders, options.Recursive, !options.From.empty(),
                              {options.NamePattern, options.FormatExtension});
    if (!plan.Error.empty()) {
        // A wrong output is a command-line error, and an uncreatable folder means nothing was
        // written. Every other plan error, including a result that would replace its own photo, is
        // reported as refused.
        const int code = plan.ErrorKind == PlanFailure::BadOutput      ? kExitBadCommandLine
                         : plan.ErrorKind == PlanFailure::OutputFolder ? kExitPhotoNotWritten
                                                                       : kExitPhotosRefused;
        return failBeforeWork(plan.Error, code);
    }
    // The report is one more file the run writes: never onto a photo or a result of the run,
    // which every shard says alike by name and each one of its own files by file.
    auto reportClash = [&](FileMatch match) {
        // Without --report there is nothing to clash with.
        const std::string clash = options.Report.empty() ? std::string() : ReportClash(options.Report, plan, match);
        return clash.empty() ? clash : "option --report: " + clash + "; nothing done";
    };
    // The name check covers every photo of the plan, so all shards reach the same verdict before
    // the list is cut.
    if (const std::string clash = reportClash(FileMatch::ByName); !clash.empty())
        return failBeforeWork(clash, kExitBadCommandLine);
    KeepShard(plan, options.Shard, options.Shards);
    // Must follow KeepShard so device and inode checks look only at this shard's tasks.
    CheckOwnWrites(plan);
    // The file check sees only the tasks this shard kept, now that hard and symbolic links have
    // been compared.
    if (const std::string clash = reportClash(FileMatch::ByFile); !clash.empty())
        return failBeforeWork(clash, kExitBadCommandLine);
    {
        // Leftover temporary files are cleared once in each distinct folder the results go to.
        std::vector<std::string> cleaned;
        for (const FileTask& task : plan.Tasks) {
            const std::string folder = std::filesystem::absolute(task.Output).parent_path().string();
            if (std::find(cleaned.begin(), cleaned.end(), folder) != cleaned.end()) continue;
            cleaned.push_back(folder);
            RemoveStaleTemporaries(folder);
        }
    }
    // The buffer is zeroed and given one byte less than its size, so a truncated host name still
    // ends in NUL.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The shard is written as "K/N" only when the run is split. Otherwise it stays empty and is
    // null in the report.
    RunReport runReport(options.Report,
                        {host, options.Shards > 1 ? std::to_string(options.Shard) + "/" + std::to_string(options.Shards)
                                                  : std::string()});
    if (!runReport.Error().empty()) return failBeforeWork(runReport.Error(), kExitBadCommandLine);

    ProgressLine progress(static_cast<int>(plan.Tasks.size()), options.ProgressStyle, options.ProgressEverySeconds);
    // Each refusal is shown. Only those naming a photo get a report line, because a line needs an
    // input.
    for (const TaskPlan::Refusal& refusal : plan.Refused) {
        progress.Line("kelvaro-cli: " + refusal.Reason);
        if (refusal.Photo.empty()) continue;
        ReportLine line;
        line.Input = refusal.Photo;
        line.Status = PhotoStatus::Refused;
        line.Error = refusal.Reason;
        runReport.Add(line);
    }
    // Folders that could not be listed are shown but get no report line. They are counted as
    // failures below.
    for (const std::string& unlisted : plan.Unlisted) progress.Line("kelvaro-cli: " + unlisted);

    const std::string exiftool = options.Metadata ? FindExifTool() : std::string();
    if (options.Metadata && exiftool.empty())
        progress.Line("kelvaro-cli: exiftool not found; results are written without metadata");

    // Jobs are clamped to between 1 and the number of tasks, so an empty plan still runs one
    // worker, which finds nothing to do.
    int jobs = std::max(1, std::min<int>(options.Jobs, static_cast<int>(plan.Tasks.size())));
    if (jobs > 1) {
        // The limit in MB is shifted into bytes: 512 << 20 is 536870912.
        const std::uint64_t limit =
            options.MemoryLimitMb > 0 ? options.MemoryLimitMb << 20 : DefaultDecodeMemoryLimit();
        std::uint64_t perJob = 0;
        // The per-job need is that of the most demanding photo, because any job may draw it.
        for (const FileTask& task : plan.Tasks) perJob = std::max(perJob, JobMemoryNeed(task.Input, limit));
        const int fitting = JobsWithinMemory(jobs, perJob, limit);
        if (fitting < jobs) {
            progress.Line("kelvaro-cli: running " + std::to_string(fitting) + " jobs instead of " +
                          std::to_string(jobs) + ": the largest photo may need " + std::to_string(perJob >> 20) +
                          " MB per job and the memory limit is " + std::to_string(limit >> 20) + " MB");
            jobs = fitting;
        }
    }
    // Render threads are shared out among the jobs, with at least one each. For example, 16
    // threads and 3 jobs give 5 each.
    const int renderThreads = std::max(1, (options.Threads > 0 ? options.Threads : DefaultRenderThreads()) / jobs);
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    // Both counters start with what the plan already found, so the totals include problems from
    // before any photo is read.
    std::atomic<int> failed{static_cast<int>(plan.Unlisted.size())};  // another run may succeed
    std::atomic<int> refused{static_cast<int>(plan.Refused.size())};  // another run refuses them too
    std::atomic<int> withoutMetadata{0};
    std::atomic<int> written{0};
    std::atomic<int> skipped{0};

    // One ExifTool for the whole run, started by the first photo that needs it.
    LensIdReader lensIds;
    // A single photo is on disk when kelvaro-cli ends; a batch waits for the disk
    // once, after its last photo, instead of after every one.
    const bool batch = plan.Tasks.size() > 1;
    // A worker's thread ends only when every photo is done: the helpers a thread starts die
    // with it (ChildProcess.h), and the one ExifTool may still be answering the others.
    std::latch allDone(jobs);
    // Each worker has its own PhotoCorrector. The atomic `next++` hands every task index to
    // exactly one worker.
    auto worker = [&] {
        PhotoCorrector corrector(options, renderThreads, exiftool, &lensIds, !batch);
        for (size_t i = next++; i < plan.Tasks.size(); i = next++) {
            const FileTask& task = plan.Tasks[i];
            // A provisional number for the progress display. The number the photo finishes with
            // comes from incrementing `done`.
            const int number = done + 1;
            ReportLine line;
            line.Input = task.Input;
            line.Output = task.Output;
            std::error_code ec;
            // Results are published whole, so one that exists is complete.
            if (options.SkipExisting && std::filesystem::exists(task.Output, ec)) {
                const int number = ++done;
                ++skipped;
                progress.PhotoDone(number, task.Input, PhotoStatus::Skipped, "skipped, its result is there", 0.0);
                line.Status = PhotoStatus::Skipped;
                // What is there: its size, read from its header.
                if (const std::optional<DeclaredPicture> there = ReadDeclaredPicture(task.Output)) {
                    line.Width = static_cast<int>(there->Width);
                    line.Height = static_cast<int>(there->Height);
                }
                runReport.Add(line);
                continue;
            }
            const auto started = std::chrono::steady_clock::now();
            // Creates the result's sub-folder (from --recursive) and notes it for removal if the
            // run ends without results.
            if (const auto folder = std::filesystem::path(task.Output).parent_path(); !folder.empty())
                createdFolders.Make(folder.string(), ec);
            const CorrectionReport report =
                corrector.Correct(task, [&](int percent) { progress.Show(number, task.Input, percent); });
            const int finished = ++done;
            if (options.Verbose && !corrector.LastChoice().empty())
                progress.Line(task.Input + ": " + corrector.LastChoice());
            // What this photo was corrected with, its own lens where it named one.
            line.Lens = corrector.Used().LensPosition + 1;
            line.Camera = corrector.Used().CameraPosition;
            line.Focal = corrector.Used().FocalLength;
            line.Detected = report.Detected;
            line.Width = report.Width;
            line.Height = report.Height;
            line.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            line.Error = report.Result.Error;
            // A photo whose result is OK keeps the default status, Written.
            if (!report.Result.Ok()) line.Status = report.PhotoRefused ? PhotoStatus::Refused : PhotoStatus::Failed;
            runReport.Add(line);
            progress.PhotoDone(finished, task.Input, line.Status,
                               report.Result.Ok()    ? "written"
                               : report.PhotoRefused ? "refused"
                                                     : "failed",
                               line.Seconds);
            if (!report.Result.Ok()) {
                // A refusal and a failure go to different counters, because another run repeats a
                // refusal but may succeed after a failure.
                ++(report.PhotoRefused ? refused : failed);
                progress.Line("kelvaro-cli: " + report.Result.Error);
                continue;
            }
            if (!report.Damage.empty()) progress.Line("kelvaro-cli: warning: " + report.Damage);
            if (!report.MetadataProblem.empty()) {
                ++withoutMetadata;
                progress.Line("kelvaro-cli: " + report.MetadataProblem);
            } else if (options.Metadata && exiftool.empty()) {
                ++withoutMetadata;  // said once, above
            }
            ++written;
        }
        // Every worker, including the main thread, waits here until all have finished their
        // photos, for the reasons given above.
        allDone.arrive_and_wait();
    };
    std::vector<std::thread> workers;
    // jobs - 1 threads are started and the main thread is the last worker, matching the latch's
    // count of jobs.
    for (int j = 1; j < jobs; ++j) workers.emplace_back(worker);
    worker();
    for (std::thread& t : workers) t.join();

    // A batch syncs each distinct result folder once, and a sync failure counts as a failed photo.
    // A single photo was synced by its corrector, which was given !batch.
    if (batch) {
        std::vector<std::string> synced;
        for (const FileTask& task : plan.Tasks) {
            const std::string folder = std::filesystem::absolute(task.Output).parent_path().string();
            if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
            synced.push_back(folder);
            if (const Status s = SyncFileSystem(folder); !s.Ok()) {
                progress.Line("kelvaro-cli: " + s.Error);
                ++failed;
            }
        }
    }
    // A report line that could not be written makes the run count as failed, even when every photo
    // was written.
    if (const std::string reportProblem = runReport.WriteError(); !reportProblem.empty()) {
        progress.Line("kelvaro-cli: " + reportProblem);
        ++failed;
    }
    // Only a result that was actually written is sent down the pipe. A skipped or failed photo
    // sends nothing.
    if (toPipe && written == 1) {
        if (const std::string problem = pipe->SendResult(); !problem.empty()) {
            progress.Line("kelvaro-cli: " + problem);
            ++failed;
        }
    }
    // The total counts refused photos as well as tasks, because refusals were planned apart from
    // the tasks.
    progress.Finish(static_cast<int>(plan.Tasks.size() + plan.Refused.size()), written, skipped, refused, failed);
    // Folders this run created are removed only when nothing was written and something went wrong.
    if (written == 0 && failed + refused > 0) createdFolders.RemoveEmpty();
    return RunExitStatus(failed, refused, withoutMetadata);
}
