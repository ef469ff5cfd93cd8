#pragma once
// One ExifTool kept running (-stay_open) that takes command after command on its standard
// input, so a command costs milliseconds instead of a Perl start-up (about 0.6 s). Each
// command ends with a number of its own that ExifTool echoes when it is done, so a late
// answer to an earlier command is never taken for the next one. The process starts with
// the first command and is started again after it went away. One command at a time: the
// owner serialises (a lock, or one tool per worker).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelvaro {

// ExifTool reads its arguments a line each: plainly where the line keeps the argument
// whole, else as a C string. False for the few it cannot be given that way (a line
// break with '$' or '@', or an empty argument): those need a separate ExifTool.
bool ExifToolCanTake(const std::string& argument);
std::string ExifToolArgumentLine(const std::string& argument);

class StayOpenExifTool {
public:
    // `errors`: the descriptor its standard error goes to (-1: nowhere), shared with it.
    explicit StayOpenExifTool(std::string exiftool, int errors = -1);
    ~StayOpenExifTool();
    StayOpenExifTool(const StayOpenExifTool&) = delete;
    StayOpenExifTool& operator=(const StayOpenExifTool&) = delete;

    using Clock = std::chrono::steady_clock;
    // Receives standard output as it comes; false stops reading (the tool is then stopped).
    using Take = std::function<bool(const char* bytes, std::size_t size)>;

    // Runs one command; its standard output goes to `take`, up to the end of the answer.
    // False when the tool is missing, cannot start, went away or did not answer by
    // `deadline`: it is stopped then, and the next command starts a new one.
    bool Run(const std::vector<std::string>& arguments, Clock::time_point deadline, const Take& take);
    // Run in two halves, so the tool works on a command while the caller does something
    // else: Send gives it the command, Receive takes its answer (one command at a time).
    bool Send(const std::vector<std::string>& arguments);
    bool Receive(Clock::time_point deadline, const Take& take);
    bool Running() const { return Child > 0; }
    // Tells it to end and waits a moment for it.
    void Stop();

private:
    bool Start();

    std::string Exiftool;
    int Errors;
    pid_t Child = -1;
    int ToTool = -1;
    int FromTool = -1;
    unsigned long long Commands;
    bool LineEndPending = false;  // the "\n" after the last answer's end is still to come
    std::string Pending;          // the number of the command sent and not yet answered
};

}  // namespace kelvaro
