#include "cli/ReportSummary.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

namespace kelvaro::cli {

namespace {

// The JSON text of a field's value as it stands in the line (a string with its quotes
// and escapes, a number, true, false or null); empty when the line has no such field.
// Report lines are flat objects whose keys are plain, so a key is found by its text
// outside any string value.
std::string RawField(const std::string& line, const std::string& key) {
    const std::string wanted = "\"" + key + "\":";
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c != '"') continue;
        if (line.compare(i, wanted.size(), wanted) != 0) {
            inString = true;
            continue;
        }
        std::size_t at = i + wanted.size();
        std::size_t end = at;
        if (end < line.size() && line[end] == '"') {
            for (++end; end < line.size() && line[end] != '"'; ++end)
                if (line[end] == '\\') ++end;
            return end < line.size() ? line.substr(at, end + 1 - at) : std::string();
        }
        while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
        return line.substr(at, end - at);
    }
    return {};
}

enum class Outcome { Written, Skipped, Refused, Failed };

// Lines of reports written before the status field say it through skipped and error.
bool OutcomeOf(const std::string& line, Outcome& outcome) {
    const std::string status = RawField(line, "status");
    if (status == "\"written\"") outcome = Outcome::Written;
    else if (status == "\"skipped\"") outcome = Outcome::Skipped;
    else if (status == "\"refused\"") outcome = Outcome::Refused;
    else if (status == "\"failed\"") outcome = Outcome::Failed;
    else if (!status.empty()) return false;
    else if (RawField(line, "skipped") == "true") outcome = Outcome::Skipped;
    else if (RawField(line, "error") == "null") outcome = Outcome::Written;
    else if (!RawField(line, "error").empty()) outcome = Outcome::Failed;
    else return false;
    return true;
}

struct Record {
    std::string Line;
    Outcome What = Outcome::Failed;
    std::string Time;  // ISO 8601 UTC, which sorts as text; empty in older lines
    std::size_t Order = 0;  // of reading
    std::string WrittenLine;  // the latest written line, kept behind a later skip
    std::string WrittenTime;
    std::size_t WrittenOrder = 0;
};

bool Later(const std::string& time, std::size_t order, const std::string& thanTime, std::size_t thanOrder) {
    if (!time.empty() && !thanTime.empty() && time != thanTime) return time > thanTime;
    return order > thanOrder;
}

}  // namespace

ReportSummary SummarizeReports(const std::vector<std::string>& reports) {
    ReportSummary summary;
    std::map<std::string, Record> photos;  // by the input's JSON text: the same bytes, the same photo
    std::size_t order = 0;
    for (const std::string& report : reports) {
        std::ifstream in(report, std::ios::binary);
        if (!in) {
            summary.Error = report + ": cannot be read (" + std::strerror(errno) + ")";
            return summary;
        }
        for (std::string line; std::getline(in, line); ++order) {
            if (line.empty()) continue;
            const std::string input = RawField(line, "input");
            Outcome what;
            if (input.size() < 2 || input.front() != '"' || line.front() != '{' || line.back() != '}' ||
                !OutcomeOf(line, what)) {
                ++summary.NotUnderstood;
                continue;
            }
            const std::string time = RawField(line, "time");
            Record& record = photos[input];
            if (what == Outcome::Written &&
                (record.WrittenLine.empty() || Later(time, order, record.WrittenTime, record.WrittenOrder))) {
                record.WrittenLine = line;
                record.WrittenTime = time;
                record.WrittenOrder = order;
            }
            if (record.Line.empty() || Later(time, order, record.Time, record.Order)) {
                record.Line = line;
                record.What = what;
                record.Time = time;
                record.Order = order;
            }
        }
    }
    for (auto& [input, record] : photos) {
        if (record.What == Outcome::Skipped && !record.WrittenLine.empty()) {
            record.Line = record.WrittenLine;
            record.What = Outcome::Written;
        }
        summary.Final.push_back(record.Line);
        switch (record.What) {
        case Outcome::Written: ++summary.Written; break;
        case Outcome::Skipped: ++summary.Skipped; break;
        case Outcome::Refused: ++summary.Refused; break;
        case Outcome::Failed: ++summary.Failed; break;
        }
    }
    return summary;
}

std::string CountsText(int written, int skipped, int refused, int failed) {
    return std::to_string(written) + " written, " + std::to_string(skipped) + " skipped, " + std::to_string(refused) +
           " refused, " + std::to_string(failed) + " failed";
}

std::string SummaryCounts(const ReportSummary& s) {
    const int photos = s.Written + s.Skipped + s.Refused + s.Failed;
    return std::to_string(photos) + (photos == 1 ? " photo: " : " photos: ") +
           CountsText(s.Written, s.Skipped, s.Refused, s.Failed);
}

}  // namespace kelvaro::cli
