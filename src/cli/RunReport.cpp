/*
 * Turns each photo's ReportLine into one JSON object on one line and appends it to the report file
 * with a single write per line. ReportJson builds the text from Quoted for strings, StatusName for
 * the status and NumberOrNull for fields that may be absent. RunReport opens the descriptor once
 * in its constructor and refuses anything but a regular file, keeping that reason for Error(). Add
 * serializes writes under Mutex and keeps only the first write failure for WriteError. With an
 * empty path or a failed open, Add writes nothing.
 */
#include "cli/RunReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace kelvaro::cli {

namespace {

// Bytes of a valid UTF-8 sequence starting at text[i], or 0 (overlong forms, surrogates and
// code points past U+10FFFF are not valid).
std::size_t Utf8SequenceAt(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned lowest = 0;
    // C0 and C1 leads can only start overlong two-byte forms, and F5..FF would start code points
    // past U+10FFFF, so neither range is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, lowest = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the text counts as invalid, so each of its bytes is escaped
    // on its own.
    if (i + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // Example: "é" is C3 A9, which gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least
    // 0x80, so the length is 2.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // `lowest` rejects overlong forms of three and four bytes: E0 80 80 decodes to 0, which is
    // below 0x800.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// A JSON string. File names are bytes; a byte that is not part of valid UTF-8 is written
// as a lone low surrogate U+DC80..U+DCFF (the "surrogateescape" form), which JSON readers
// accept and Python's os.fsencode turns back into the very byte.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    char escaped[8];
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
        } else if (u < 0x20 || u == 0x7f) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
            ++i;
        } else if (u < 0x80) {
            out += c;
            ++i;
        } else if (const std::size_t length = Utf8SequenceAt(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\udc%02x", u);
            out += escaped;
            ++i;
        }
    }
    return out + "\"";
}

std::string StatusName(PhotoStatus status) {
    switch (status) {
    case PhotoStatus::Written: return "written";
    case PhotoStatus::Skipped: return "skipped";
    case PhotoStatus::Refused: return "refused";
    case PhotoStatus::Failed: return "failed";
    }
    // Reached only for a value outside the four enumerators.
    return "failed";
}

std::string NumberOrNull(int value, bool known) { return known ? std::to_string(value) : "null"; }

// Uses gmtime_r because Add, which calls this, runs on several worker threads at once.
std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

std::string ReportJson(const ReportLine& l, const ReportContext& context, const std::string& endedAt) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", l.Seconds);
    // An output path is given only for written or skipped photos. Refused and failed ones get
    // null.
    const bool there = l.Status == PhotoStatus::Written || l.Status == PhotoStatus::Skipped;
    // A skipped photo's result was made by an earlier run, with what that run chose.
    const bool corrected = l.Status == PhotoStatus::Written || l.Status == PhotoStatus::Failed;
    return "{\"input\":" + Quoted(l.Input) + ",\"output\":" + (there ? Quoted(l.Output) : "null") +
           ",\"lens\":" + NumberOrNull(l.Lens, corrected) + ",\"camera\":" + NumberOrNull(l.Camera, corrected) +
           ",\"focal\":" + NumberOrNull(l.Focal, corrected) + ",\"detected\":" + (l.Detected ? "true" : "false") +
           ",\"width\":" + NumberOrNull(l.Width, l.Width > 0) + ",\"height\":" + NumberOrNull(l.Height, l.Height > 0) +
           ",\"seconds\":" + seconds + ",\"skipped\":" + (l.Status == PhotoStatus::Skipped ? "true" : "false") +
           ",\"error\":" + (l.Error.empty() ? std::string("null") : Quoted(l.Error)) + ",\"status\":\"" +
           StatusName(l.Status) + "\",\"schema\":" + std::to_string(kReportSchema) + ",\"time\":\"" + endedAt +
           "\",\"host\":" + Quoted(context.Host) +
           ",\"shard\":" + (context.Shard.empty() ? std::string("null") : Quoted(context.Shard)) + "}\n";
}

RunReport::RunReport(const std::string& path, ReportContext context) : Path(path), Context(std::move(context)) {
    // An empty path leaves Descriptor at -1 with no Failure, so the run goes on and Add does
    // nothing.
    if (path.empty()) return;
    // Not blocking: a FIFO nobody reads would otherwise hold the run before its first photo.
    Descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (Descriptor < 0) {
        Failure = "option --report: cannot open " + path + " (" + std::strerror(errno) + ")";
        return;
    }
    struct stat info {};
    // The file is already open at this point, so a FIFO or device is closed again without anything
    // being written to it.
    if (fstat(Descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        Failure = "option --report: " + path + " is not a regular file";
        ::close(Descriptor);
        Descriptor = -1;
        return;
    }
    // Setting the flags to O_APPEND alone drops O_NONBLOCK once the file is known to be regular,
    // while keeping appends.
    fcntl(Descriptor, F_SETFL, O_APPEND);
}

RunReport::~RunReport() {
    if (Descriptor >= 0) ::close(Descriptor);
}

void RunReport::Add(const ReportLine& line) {
    if (Descriptor < 0) return;
    // The text and its time are built before taking the lock, so only the write itself is
    // serialized between workers.
    const std::string text = ReportJson(line, Context, UtcNow());
    std::lock_guard<std::mutex> lock(Mutex);
    ssize_t written;
    do written = ::write(Descriptor, text.data(), text.size());
    while (written < 0 && errno == EINTR);
    // A short write is not retried, and the rest of that line is dropped. Only the first failure's
    // reason is kept, and later ones leave it unchanged.
    if (written == static_cast<ssize_t>(text.size()) || !WriteFailure.empty()) return;
    WriteFailure = "option --report: cannot write to " + Path + " (" +
                   (written < 0 ? std::strerror(errno) : std::string("only part of a line was written")) + ")";
}

// Takes the same lock as Add so the reason is read whole.
std::string RunReport::WriteError() {
    std::lock_guard<std::mutex> lock(Mutex);
    return WriteFailure;
}

}  // namespace kelvaro::cli
