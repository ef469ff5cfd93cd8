#pragma once
// --report: one JSON line per photo, appended as each photo ends, so that runs on many
// machines (or a run stopped and started again) can be checked and summed. Each line
// goes out in one write to a file opened for appending, so lines from shards sharing a
// file never interleave and a stopped run leaves only whole lines.

#include <mutex>
#include <string>

namespace kelvaro::cli {

// What became of a photo in a run: written; skipped, its result being there already
// (--skip-existing); refused or unreadable, which another run repeats; or failed, where
// another run may succeed (exit status 4 and 1).
enum class PhotoStatus { Written, Skipped, Refused, Failed };

struct ReportLine {
    std::string Input;
    std::string Output;  // the result; null in the report unless it is there
    PhotoStatus Status = PhotoStatus::Written;
    int Lens = 0;  // lens number; with camera and focal null when no correction was chosen
    int Camera = 0;
    int Focal = 0;
    bool Detected = false;  // lens and camera found in the photo rather than given
    int Width = 0;          // of the result; 0: null (none, or not known)
    int Height = 0;
    double Seconds = 0.0;
    std::string Error;  // empty: written or skipped
};

// What every line of a run says about where and when it ran: the report's format, the
// machine and the shard ("K/N"; empty: null, the whole list).
struct ReportContext {
    std::string Host;
    std::string Shard;
};

// The line's JSON, ended by a line break; `endedAt` is the UTC time it is written.
std::string ReportJson(const ReportLine& line, const ReportContext& context, const std::string& endedAt);
constexpr int kReportSchema = 1;

class RunReport {
public:
    // An empty path reports nothing. Only a regular file is a report (created when missing):
    // a FIFO, a device or a folder is refused without waiting for a reader.
    RunReport(const std::string& path, ReportContext context);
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
    ReportContext Context;
    std::string Failure;
    std::string WriteFailure;
    std::mutex Mutex;
};

}  // namespace kelvaro::cli
