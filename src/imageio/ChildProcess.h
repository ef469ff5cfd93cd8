#pragma once
// Starting a program directly (no shell: every argument reaches it whole, whatever
// characters it holds) and collecting its end.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

struct ExitStatus {
    bool Exited = false;  // ended by itself; Code is its exit code
    int Code = 0;
    int Signal = 0;        // the signal that ended it, when it did not end by itself
    bool Unknown = false;  // someone else collected it (SIGCHLD ignored)

    bool Succeeded() const { return Exited && Code == 0; }
    std::string Describe() const;
};

// Descriptors the child gets: its standard input, output and error, then 3, 4, ... in the
// order of `Extra`. -1 stands for /dev/null. The child inherits nothing else.
struct ChildDescriptors {
    int Input = -1;
    int Output = -1;
    int Error = -1;
    std::vector<int> Extra;
};

// Returns the child's process id, or -1 with `error` set. The child is killed when the
// thread that started it ends (the kernel's parent-death signal, which follows the thread),
// so that no child outlives the program whatever signal ends it; start a long-lived child
// from a thread that lives as long as it is needed.
pid_t StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ChildDescriptors& descriptors, std::string& error);

ExitStatus WaitForExit(pid_t child);
// nullopt when the child is still running at the deadline.
std::optional<ExitStatus> WaitForExitUntil(pid_t child, std::chrono::steady_clock::time_point deadline);
ExitStatus KillAndCollect(pid_t child);

}  // namespace kelvaro
