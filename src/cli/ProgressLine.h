#pragma once
// What a run says on standard error while it works: a status line renewed in place on a
// terminal, or plain lines for a scheduler's log (one per photo, or the counts so far at
// most every so many seconds), and the run's counts and pace at its end. Every text passes
// TerminalSafe: file names reach the terminal only as text. Safe to call from every job.

#include <chrono>
#include <mutex>
#include <string>

#include "cli/CliOptions.h"
#include "cli/RunReport.h"

namespace kelvaro::cli {

class ProgressLine {
public:
    // `total`: the photos the jobs take; `everySeconds` > 0: lines of counts instead of
    // a line per photo.
    ProgressLine(int total, CliOptions::Progress style, int everySeconds);

    // On a terminal: photo `done` of the total at `percent`.
    void Show(int done, const std::string& name, int percent);
    // A line of its own (a problem, a warning), always said.
    void Line(const std::string& text);
    // What became of photo `done`, as it ends; `what` says it in a few words.
    void PhotoDone(int done, const std::string& name, PhotoStatus status, const char* what, double seconds);
    // The last words: `photos` of the run and what became of them, when progress is shown.
    void Finish(int photos, int written, int skipped, int refused, int failed);

private:
    std::string Pace(int photos) const;

    const int Total;
    const bool Terminal;
    const bool Lines;
    const std::chrono::seconds Every;
    const std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point LastCounts = Started;
    int Counts[4] = {};  // by PhotoStatus
    std::mutex Mutex;
};

}  // namespace kelvaro::cli
