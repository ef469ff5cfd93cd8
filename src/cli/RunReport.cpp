#include "cli/RunReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvaro::cli {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string ReportJson(const ReportLine& l) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", l.seconds);
    return "{\"input\":" + Quoted(l.input) + ",\"output\":" + Quoted(l.output) + ",\"lens\":" + std::to_string(l.lens) +
           ",\"camera\":" + std::to_string(l.camera) + ",\"focal\":" + std::to_string(l.focal) +
           ",\"detected\":" + (l.detected ? "true" : "false") + ",\"width\":" + std::to_string(l.width) +
           ",\"height\":" + std::to_string(l.height) + ",\"seconds\":" + seconds +
           ",\"skipped\":" + (l.skipped ? "true" : "false") +
           ",\"error\":" + (l.error.empty() ? std::string("null") : Quoted(l.error)) + "}\n";
}

RunReport::RunReport(const std::string& path) {
    if (path.empty()) return;
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (descriptor_ < 0) error_ = "option --report: cannot open " + path + " (" + std::strerror(errno) + ")";
}

RunReport::~RunReport() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void RunReport::Add(const ReportLine& line) {
    if (descriptor_ < 0) return;
    const std::string text = ReportJson(line);
    std::lock_guard<std::mutex> lock(mutex_);
    ssize_t written;
    do written = ::write(descriptor_, text.data(), text.size());
    while (written < 0 && errno == EINTR);
}

}  // namespace kelvaro::cli
