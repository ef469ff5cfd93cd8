#include "imageio/StayOpenExifTool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "imageio/ChildProcess.h"

namespace kelvaro {

namespace {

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

}  // namespace

namespace {

// A plain line loses leading blanks, a line break ends it and '#' starts a comment;
// such an argument goes as a C string, in which ExifTool 12 mangles '$' and '@'.
bool NeedsCString(const std::string& argument) {
    return argument.find_first_of("\n\r") != std::string::npos ||
           (!argument.empty() && (argument.front() == '#' || argument.front() == ' ' || argument.front() == '\t'));
}

}  // namespace

bool ExifToolCanTake(const std::string& argument) {
    return !argument.empty() && (!NeedsCString(argument) || argument.find_first_of("$@") == std::string::npos);
}

std::string ExifToolArgumentLine(const std::string& argument) {
    if (!NeedsCString(argument)) return argument + "\n";
    std::string line = "#[CSTR]";
    for (const char c : argument) {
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

// The numbers start at a random place: an answer may be a whole image, whose bytes must
// not be able to hold the end of answer that is looked for.
StayOpenExifTool::StayOpenExifTool(std::string exiftool, int errors)
    : Exiftool(std::move(exiftool)),
      Errors(errors),
      Commands((static_cast<unsigned long long>(std::random_device{}()) << 32 | std::random_device{}()) >> 4) {}

StayOpenExifTool::~StayOpenExifTool() { Stop(); }

bool StayOpenExifTool::Start() {
    if (Child > 0) {
        if (!WaitForExitUntil(Child, Clock::now())) return true;
        // Gone (its starting thread ended, or someone stopped it): a new one takes its place.
        Child = -1;
        Stop();
    }
    if (Exiftool.empty()) return false;
    int input[2];
    int output[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    ChildDescriptors descriptors;
    descriptors.Input = input[1];
    descriptors.Output = output[1];
    descriptors.Error = Errors;
    std::string error;
    Child = StartProcess(Exiftool, {"-stay_open", "True", "-@", "-"}, descriptors, error);
    close(input[1]);
    close(output[1]);
    ToTool = input[0];
    FromTool = output[0];
    if (Child < 0) {
        Stop();
        return false;
    }
    return true;
}

void StayOpenExifTool::Stop() {
    if (ToTool >= 0) {
        // Told to stop, and its input ends too, which stops any tool reading it.
        if (Child > 0) SendAll(ToTool, "-stay_open\nFalse\n");
        close(ToTool);
    }
    if (Child > 0 && !WaitForExitUntil(Child, Clock::now() + std::chrono::seconds(2))) KillAndCollect(Child);
    if (FromTool >= 0) close(FromTool);
    Child = -1;
    ToTool = FromTool = -1;
    LineEndPending = false;
    Pending.clear();
}

bool StayOpenExifTool::Run(const std::vector<std::string>& arguments, Clock::time_point deadline, const Take& take) {
    return Send(arguments) && Receive(deadline, take);
}

bool StayOpenExifTool::Send(const std::vector<std::string>& arguments) {
    if (!Start()) return false;
    Pending = std::to_string(++Commands);
    std::string command;
    for (const std::string& argument : arguments) command += ExifToolArgumentLine(argument);
    command += "-execute" + Pending + "\n";
    if (SendAll(ToTool, command)) return true;
    Stop();
    return false;
}

bool StayOpenExifTool::Receive(Clock::time_point deadline, const Take& take) {
    if (Child < 0 || Pending.empty()) return false;
    const std::string ready = "{ready" + Pending + "}";
    Pending.clear();

    // The bytes that may be the start of the end of answer are held back until it is clear.
    std::string held;
    bool answered = true;
    while (answered) {
        // The line end after the previous answer's end may come only now.
        if (LineEndPending && !held.empty()) {
            if (held.front() == '\n') held.erase(0, 1);
            LineEndPending = false;
        }
        const auto end = held.find(ready);
        if (end != std::string::npos) {
            answered = take(held.data(), end);
            LineEndPending = held.size() <= end + ready.size();
            break;
        }
        if (held.size() >= ready.size()) {
            const std::size_t clear = held.size() - (ready.size() - 1);
            if (!take(held.data(), clear)) {
                answered = false;
                break;
            }
            held.erase(0, clear);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd waiting{FromTool, POLLIN, 0};
        const int readable = left > 0 ? poll(&waiting, 1, static_cast<int>(left)) : 0;
        if (readable < 0 && errno == EINTR) continue;
        char buffer[65536];
        const ssize_t got = readable > 0 ? read(FromTool, buffer, sizeof buffer) : -1;
        if (got < 0 && readable > 0 && errno == EINTR) continue;
        if (got <= 0)
            answered = false;
        else
            held.append(buffer, static_cast<std::size_t>(got));
    }
    // Gone, stuck or refused by the taker: a new one answers the next command.
    if (!answered) Stop();
    return answered;
}

}  // namespace kelvaro
