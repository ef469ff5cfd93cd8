#pragma once
// --report: one JSON line per photo, appended as each photo ends, so that runs on many
// machines (or a run stopped and started again) can be checked and summed. Each line
// goes out in one write to a file opened for appending, so lines from shards sharing a
// file never interleave and a stopped run leaves only whole lines.

#include <mutex>
#include <string>

namespace kelvaro::cli {

struct ReportLine {
    std::string Input;
    std::string Output;
    int Lens = 0;  // lens number
    int Camera = 0;
    int Focal = 0;
    bool Detected = false;  // lens and camera found in the photo rather than given
    int Width = 0;
    int Height = 0;
    double Seconds = 0.0;
    bool Skipped = false;  // the result existed already (--skip-existing)
    std::string Error;     // empty: written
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

    const std::string& Error() const { return Failure; }
    void Add(const ReportLine& line);
    // Why a line could not be written (the first such reason); empty while every line was.
    std::string WriteError();

private:
    int Descriptor = -1;
    std::string Path;
    std::string Failure;
    std::string WriteFailure;
    std::mutex Mutex;
};

}  // namespace kelvaro::cli
