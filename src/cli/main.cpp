// kelvaro-cli: the correction engine for scripts, servers and large batches.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <omp.h>

#include "cli/CliOptions.h"
#include "cli/PhotoCorrector.h"
#include "cli/TaskPlan.h"
#include "engine/EngineSetup.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/MetadataCopy.h"
#include "lens/LensPreparation.h"

using namespace kelvaro;
using namespace kelvaro::cli;

namespace {

constexpr const char* kVersion = "1.2.10";

void ListLenses() {
    TLens lens;
    StartEngine(lens, Corrections{});
    for (int k = 1; k <= 23; ++k) std::printf("%2d  %s\n", k, lens.LensTable[k].Name.c_str());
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
    TLens lens;
    StartEngine(lens, options.values);
    SelectLens(lens, options.values.LensPosition + 1, options.values);
    FillCameraTable(lens, &printer);
}

// One status line on a terminal, rewritten in place; nothing when the output is not a terminal.
class ProgressLine {
public:
    explicit ProgressLine(int total) : total_(total), terminal_(isatty(STDERR_FILENO) != 0) {}

    void Show(int done, const std::string& name, int percent) {
        if (!terminal_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        std::fprintf(stderr, "\r\033[K[%d/%d] %s %d%%", done, total_, name.c_str(), percent);
        std::fflush(stderr);
    }

    void Line(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (terminal_) std::fprintf(stderr, "\r\033[K");
        std::fprintf(stderr, "%s\n", text.c_str());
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
        std::fprintf(stderr, "kelvaro-cli: %s\n", parsed.error.c_str());
        return 2;
    }
    const CliOptions& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kelvaro-cli %s\n", kVersion);
        return 0;
    }
    if (options.listLenses || options.listCameras) {
        if (options.listLenses) ListLenses();
        if (options.listCameras) ListCameras(options);
        return 0;
    }
    if (const Status fits = PhotoCorrector::CheckAgainstLens(options); !fits.ok()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", fits.error.c_str());
        return 2;
    }

    const TaskPlan plan = PlanTasks(options.inputs, options.output);
    if (!plan.error.empty()) {
        std::fprintf(stderr, "kelvaro-cli: %s\n", plan.error.c_str());
        return 1;
    }

    ProgressLine progress(static_cast<int>(plan.tasks.size()));
    for (const std::string& refused : plan.refused) progress.Line("kelvaro-cli: " + refused);

    MetadataCopier copier;
    if (options.metadata && !copier.Available())
        progress.Line("kelvaro-cli: warning: exiftool not found; results are written without metadata");

    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(plan.tasks.size())));
    const int renderThreads = std::max(1, omp_get_num_procs() / jobs);
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<int> failed{static_cast<int>(plan.refused.size())};

    // A single photo is on disk when kelvaro-cli ends; a batch waits for the disk
    // once, after its last photo, instead of after every one.
    const bool batch = plan.tasks.size() > 1;
    auto worker = [&] {
        PhotoCorrector corrector(options, renderThreads, !batch);
        for (size_t i = next++; i < plan.tasks.size(); i = next++) {
            const FileTask& task = plan.tasks[i];
            const int number = done + 1;
            const Status status = corrector.Correct(task, [&](int percent) {
                progress.Show(number, task.input, percent);
            });
            ++done;
            if (!status.ok()) {
                ++failed;
                progress.Line("kelvaro-cli: " + status.error);
                continue;
            }
            if (options.metadata && copier.Available()) {
                const Status started = copier.Start(task.input, task.output);
                if (!started.ok()) progress.Line("kelvaro-cli: warning: " + started.error);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int j = 1; j < jobs; ++j) workers.emplace_back(worker);
    worker();
    for (std::thread& t : workers) t.join();

    for (const MetadataCopyResult& copy : copier.WaitForAll())
        if (!copy.succeeded)
            progress.Line("kelvaro-cli: warning: " + copy.output + ": metadata not copied (" + copy.message + ")");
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
    progress.Finish();
    return failed == 0 ? 0 : 1;
}
