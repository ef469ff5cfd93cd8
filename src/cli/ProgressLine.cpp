/*
 * Writes a run's progress to standard error in the chosen style, under one mutex so that jobs on
 * several threads do not interleave their text. Show redraws a single status line on a terminal,
 * and PhotoDone keeps counts and prints plain lines. Finish clears the status line and prints the
 * totals.
 */
#include "cli/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

#include "cli/ReportSummary.h"
#include "cli/TerminalText.h"

namespace kelvaro::cli {

ProgressLine::ProgressLine(int total, CliOptions::Progress style, int everySeconds)
    : Total(total),
      Terminal(style == CliOptions::Progress::Bar ||
               (style == CliOptions::Progress::Auto && isatty(STDERR_FILENO) != 0)),
      Lines(style == CliOptions::Progress::Lines),
      Every(everySeconds) {}

void ProgressLine::Show(int done, const std::string& name, int percent) {
    if (!Terminal) return;
    std::lock_guard<std::mutex> lock(Mutex);
    // \r returns to the start of the line and ESC[K clears it, so each call replaces the last.
    std::fprintf(stderr, "\r\033[K[%d/%d] %s %d%%", done, Total, TerminalSafe(name).c_str(), percent);
    std::fflush(stderr);
}

void ProgressLine::Line(const std::string& text) {
    std::lock_guard<std::mutex> lock(Mutex);
    // The status line is cleared first so the text does not land after it.
    if (Terminal) std::fprintf(stderr, "\r\033[K");
    std::fprintf(stderr, "%s\n", TerminalSafe(text).c_str());
}

std::string ProgressLine::Pace(int photos) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
    char pace[96];
    std::snprintf(pace, sizeof pace, " in %.1f s (%.1f per minute): ", seconds,
                  seconds > 0 ? photos * 60.0 / seconds : 0.0);
    return pace;
}

void ProgressLine::PhotoDone(int done, const std::string& name, PhotoStatus status, const char* what, double seconds) {
    if (!Lines) return;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(Mutex);
        ++Counts[static_cast<int>(status)];
        const auto now = std::chrono::steady_clock::now();
        if (Every.count() > 0) {
            // A counts line comes at most once every Every seconds, and always for the last photo,
            // where done reaches Total.
            if (now - LastCounts < Every && done < Total) return;
            LastCounts = now;
            text = "kelvaro-cli: [" + std::to_string(done) + "/" + std::to_string(Total) + "]" + Pace(done) +
                   CountsText(Counts[0], Counts[1], Counts[2], Counts[3]);
        } else {
            char took[64];
            std::snprintf(took, sizeof took, " %s in %.2f s", what, seconds);
            text = "kelvaro-cli: [" + std::to_string(done) + "/" + std::to_string(Total) + "] " + name + ":" + took;
        }
    }
    // Said outside the lock, since Line takes the same non-recursive mutex.
    Line(text);
}

void ProgressLine::Finish(int photos, int written, int skipped, int refused, int failed) {
    if (Terminal) {
        std::lock_guard<std::mutex> lock(Mutex);
        std::fprintf(stderr, "\r\033[K");
    }
    // A run of several photos that showed its progress ends with what became of them; one
    // that shows none stays quiet, as a filter would.
    if (photos > 1 && (Terminal || Lines))
        Line("kelvaro-cli: " + std::to_string(photos) + " photos" + Pace(photos) +
             CountsText(written, skipped, refused, failed));
}

}  // namespace kelvaro::cli
