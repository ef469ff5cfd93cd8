#include "imageio/LensIdReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "imageio/ChildProcess.h"

namespace kelvaro {

namespace {

using Clock = std::chrono::steady_clock;

// ExifTool reads its arguments a line each; as a C string a path may hold any character,
// a line break included.
std::string ArgumentLine(const std::string& path) {
    std::string line = "#[CSTR]";
    for (const char c : path) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        default: line += c;
        }
    }
    return line + "\n";
}

bool SendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A socket, so that a tool that has gone away gives an error, not SIGPIPE.
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads JSON string content after the opening quote at text[i]; i ends after the closing quote.
bool ReadJsonString(const std::string& text, std::size_t& i, std::string& value) {
    value.clear();
    if (i >= text.size() || text[i] != '"') return false;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'u': {
            if (i + 4 >= text.size()) return false;
            const unsigned code = static_cast<unsigned>(std::stoul(text.substr(i + 1, 4), nullptr, 16));
            i += 4;
            // Lens names are ASCII; anything else is kept as UTF-8 of the basic plane.
            if (code < 0x80) {
                value += static_cast<char>(code);
            } else if (code < 0x800) {
                value += static_cast<char>(0xC0 | (code >> 6));
                value += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                value += static_cast<char>(0xE0 | (code >> 12));
                value += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                value += static_cast<char>(0x80 | (code & 0x3F));
            }
            break;
        }
        default: value += text[i];
        }
    }
    return false;
}

void SkipBlanks(const std::string& text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
}

}  // namespace

std::string JsonStringField(const std::string& json, const std::string& field) {
    std::size_t i = 0;
    SkipBlanks(json, i);
    if (i >= json.size() || json[i] != '[') return {};
    ++i;
    SkipBlanks(json, i);
    if (i >= json.size() || json[i] != '{') return {};
    ++i;
    for (;;) {
        SkipBlanks(json, i);
        std::string key;
        if (!ReadJsonString(json, i, key)) return {};
        SkipBlanks(json, i);
        if (i >= json.size() || json[i] != ':') return {};
        ++i;
        SkipBlanks(json, i);
        std::string value;
        if (i < json.size() && json[i] == '"') {
            if (!ReadJsonString(json, i, value)) return {};
        } else {
            // A number, true/false/null, or a nested value: LensID is never one of them.
            int depth = 0;
            while (i < json.size() && (depth > 0 || (json[i] != ',' && json[i] != '}'))) {
                if (json[i] == '"') {
                    std::string skipped;
                    if (!ReadJsonString(json, i, skipped)) return {};
                    continue;
                }
                if (json[i] == '[' || json[i] == '{') ++depth;
                if (json[i] == ']' || json[i] == '}') --depth;
                ++i;
            }
        }
        if (key == field) return value;
        SkipBlanks(json, i);
        if (i >= json.size() || json[i] != ',') return {};
        ++i;
    }
}

LensIdReader::LensIdReader(std::string exiftoolPath, std::chrono::milliseconds answerTime)
    : Exiftool(std::move(exiftoolPath)), AnswerTime(answerTime) {}

LensIdReader::~LensIdReader() {
    std::lock_guard<std::mutex> lock(Mutex);
    StopLocked();
}

bool LensIdReader::Started() const {
    std::lock_guard<std::mutex> lock(Mutex);
    return Child > 0;
}

bool LensIdReader::StartLocked() {
    if (Child > 0) {
        if (!WaitForExitUntil(Child, Clock::now())) return true;
        // Gone (its starting thread ended, or someone stopped it): a new one takes its place.
        Child = -1;
        StopLocked();
    }
    if (Broken || Exiftool.empty()) return false;
    int input[2];
    int output[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) return Broken = true, false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return Broken = true, false;
    }
    ChildDescriptors descriptors;
    descriptors.Input = input[1];
    descriptors.Output = output[1];
    std::string error;
    Child = StartProcess(Exiftool, {"-stay_open", "True", "-@", "-"}, descriptors, error);
    close(input[1]);
    close(output[1]);
    ToTool = input[0];
    FromTool = output[0];
    if (Child < 0) {
        StopLocked();
        Broken = true;
        return false;
    }
    return true;
}

void LensIdReader::StopLocked() {
    if (ToTool >= 0) {
        // Told to stop, and its input ends too, which stops any tool reading it.
        if (Child > 0) SendAll(ToTool, "-stay_open\nFalse\n");
        close(ToTool);
    }
    if (Child > 0 && !WaitForExitUntil(Child, Clock::now() + std::chrono::seconds(2))) KillAndCollect(Child);
    if (FromTool >= 0) close(FromTool);
    Child = -1;
    ToTool = FromTool = -1;
}

std::string LensIdReader::LensId(const std::string& path) {
    std::lock_guard<std::mutex> lock(Mutex);
    if (path.empty() || !StartLocked()) return {};

    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    if (failure) return {};
    // A number of its own marks the end of this answer, so a late answer to an earlier
    // question can never be taken for this one.
    const std::string number = std::to_string(++Questions);
    const std::string question =
        "-j\n-fast\n-LensID\n" + ArgumentLine(absolute.lexically_normal().string()) + "-execute" + number + "\n";
    const std::string ready = "{ready" + number + "}";

    std::string answer;
    bool answered = SendAll(ToTool, question);
    const Clock::time_point deadline = Clock::now() + AnswerTime;
    while (answered) {
        const auto end = answer.find(ready);
        if (end != std::string::npos) {
            answer.resize(end);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd waiting{FromTool, POLLIN, 0};
        const int readable = left > 0 ? poll(&waiting, 1, static_cast<int>(left)) : 0;
        if (readable < 0 && errno == EINTR) continue;
        char buffer[4096];
        const ssize_t got = readable > 0 ? read(FromTool, buffer, sizeof buffer) : -1;
        if (got < 0 && readable > 0 && errno == EINTR) continue;
        if (got <= 0)
            answered = false;
        else
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    if (!answered) {
        // Gone, stuck or talking nonsense: the run goes on without it.
        StopLocked();
        Broken = true;
        return {};
    }
    return JsonStringField(answer, "LensID");
}

}  // namespace kelvaro
