#pragma once
// --report: one JSON line per photo, appended as each photo ends, so that runs on many
// machines (or a run stopped and started again) can be checked and summed. Each line
// goes out in one write to a file opened for appending, so lines from shards sharing a
// file never interleave and a stopped run leaves only whole lines.

#include <mutex>
#include <string>

namespace kelvaro::cli {

struct ReportLine {
    std::string input;
    std::string output;
    int lens = 0;  // lens number
    int camera = 0;
    int focal = 0;
    bool detected = false;  // lens and camera found in the photo rather than given
    int width = 0;
    int height = 0;
    double seconds = 0.0;
    bool skipped = false;  // the result existed already (--skip-existing)
    std::string error;     // empty: written
};

std::string ReportJson(const ReportLine& line);

class RunReport {
public:
    // An empty path reports nothing. Only a regular file is a report (created when missing):
    // a FIFO, a device or a folder is refused without waiting for a reader.
    explicit RunReport(const std::string& path);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    const std::string& Error() const { return error_; }
    void Add(const ReportLine& line);
    // Why a line could not be written (the first such reason); empty while every line was.
    std::string WriteError();

private:
    int descriptor_ = -1;
    std::string path_;
    std::string error_;
    std::string writeError_;
    std::mutex mutex_;
};

}  // namespace kelvaro::cli
