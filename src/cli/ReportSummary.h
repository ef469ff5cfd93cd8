#pragma once
// --summarize: any number of runs' reports (reruns, shards) folded into one final record
// per photo, and what became of them all. A photo's final record is its latest line,
// except that a skip after a written line keeps the written one: the skip only says the
// result an earlier run wrote is there. Lines are kept as they were written.

#include <string>
#include <vector>

namespace kelvaro::cli {

struct ReportSummary {
    std::vector<std::string> Final;  // one line per photo, in the order of their inputs
    int Written = 0;                 // a result there, made by one of these runs
    int Skipped = 0;                 // a result there, made before any of them
    int Refused = 0;
    int Failed = 0;
    int NotUnderstood = 0;  // lines that are no report line, left out
    std::string Error;      // a report could not be read
};

ReportSummary SummarizeReports(const std::vector<std::string>& reports);

// "50 written, 3 skipped, 2 refused, 1 failed": how a run and a summary both say it.
std::string CountsText(int written, int skipped, int refused, int failed);

// "56 photos: 50 written, 3 skipped, 2 refused, 1 failed".
std::string SummaryCounts(const ReportSummary& summary);

}  // namespace kelvaro::cli
