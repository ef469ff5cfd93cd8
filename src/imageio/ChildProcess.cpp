#include "imageio/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace kelvaro {
namespace {

ExitStatus FromWaitStatus(int status) {
    ExitStatus result;
    if (WIFEXITED(status)) {
        result.Exited = true;
        result.Code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.Signal = WTERMSIG(status);
    }
    return result;
}

// Closes the descriptors it holds when the spawn is over, whatever happened.
struct DescriptorCopies {
    std::vector<int> fds;
    ~DescriptorCopies() {
        for (int fd : fds) close(fd);
    }
};

}  // namespace

std::string ExitStatus::Describe() const {
    if (Unknown) return "ended (status unknown)";
    if (Exited) return "exit code " + std::to_string(Code);
    const char* name = strsignal(Signal);
    return "signal " + std::to_string(Signal) + (name ? std::string(", ") + name : std::string());
}

pid_t StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ChildDescriptors& descriptors, std::string& error) {
    std::vector<int> sources = {descriptors.Input, descriptors.Output, descriptors.Error};
    sources.insert(sources.end(), descriptors.Extra.begin(), descriptors.Extra.end());

    // Every source is first copied above all target numbers, so that moving one into
    // place can never overwrite another that is still to be moved.
    DescriptorCopies copies;
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0) {
        error = std::string("cannot open /dev/null: ") + std::strerror(errno);
        return -1;
    }
    copies.fds.push_back(nullFd);
    const int lowest = static_cast<int>(sources.size()) + 3;
    std::vector<int> raised;
    for (int source : sources) {
        const int copy = fcntl(source < 0 ? nullFd : source, F_DUPFD_CLOEXEC, lowest);
        if (copy < 0) {
            error = std::string("cannot pass a descriptor to the child: ") + std::strerror(errno);
            return -1;
        }
        copies.fds.push_back(copy);
        raised.push_back(copy);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (std::size_t target = 0; target < raised.size(); ++target) {
        posix_spawn_file_actions_adddup2(&actions, raised[target], static_cast<int>(target));
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, static_cast<int>(raised.size()));

    // The child starts with default signal handling whatever this program changed.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = -1;
    const int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = "cannot start " + program + ": " + std::strerror(failed);
        return -1;
    }
    return child;
}

ExitStatus WaitForExit(pid_t child) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, 0);
        if (done == child) return FromWaitStatus(status);
        if (done < 0 && errno == EINTR) continue;
        ExitStatus unknown;
        unknown.Unknown = true;
        return unknown;
    }
}

std::optional<ExitStatus> WaitForExitUntil(pid_t child, std::chrono::steady_clock::time_point deadline) {
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return FromWaitStatus(status);
        if (done < 0 && errno != EINTR) {
            ExitStatus unknown;
            unknown.Unknown = true;
            return unknown;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
}

ExitStatus KillAndCollect(pid_t child) {
    kill(child, SIGKILL);
    return WaitForExit(child);
}

}  // namespace kelvaro
