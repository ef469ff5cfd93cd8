#include "imageio/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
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
    std::vector<int> Fds;
    ~DescriptorCopies() {
        for (int fd : Fds) close(fd);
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
    copies.Fds.push_back(nullFd);
    const int lowest = static_cast<int>(sources.size()) + 3;
    std::vector<int> raised;
    for (int source : sources) {
        const int copy = fcntl(source < 0 ? nullFd : source, F_DUPFD_CLOEXEC, lowest);
        if (copy < 0) {
            error = std::string("cannot pass a descriptor to the child: ") + std::strerror(errno);
            return -1;
        }
        copies.Fds.push_back(copy);
        raised.push_back(copy);
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // Everything the child does between vfork and exec is a system call on values prepared
    // here: it shares this process's memory until it execs.
    const int targets = static_cast<int>(raised.size());
    const int* const raisedFds = raised.data();
    char* const* const childArgv = argv.data();
    const char* const path = program.c_str();
    const pid_t parent = getpid();
    const long openMost = sysconf(_SC_OPEN_MAX);
    const int highestFd = openMost > 0 && openMost < (1 << 20) ? static_cast<int>(openMost) : (1 << 16);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    // No handler of this program may run in the child before exec.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    volatile int startError = 0;
    const pid_t child = vfork();
    if (child == 0) {
        for (int target = 0; target < targets; ++target) {
            if (dup2(raisedFds[target], target) < 0) {
                startError = errno;
                _exit(127);
            }
        }
        // Kernels before 5.9 lack close_range; the slow way does the same.
        if (syscall(SYS_close_range, targets, ~0U, 0) != 0)
            for (int fd = targets; fd < highestFd; ++fd) close(fd);
        // The exec gives handled signals their default back; SIGPIPE and SIGCHLD, which this
        // program may ignore, get it here. Other ignored signals stay ignored, as a shell does.
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &defaults, nullptr);
        sigaction(SIGCHLD, &defaults, nullptr);
        // It dies with the program, whatever ends the program (SIGKILL included).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);  // the program is gone already
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(path, childArgv, environ);
        startError = errno;
        _exit(127);
    }
    const int spawnErrno = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (child < 0) {
        error = "cannot start " + program + ": " + std::strerror(spawnErrno);
        return -1;
    }
    if (startError != 0) {
        WaitForExit(child);
        error = "cannot start " + program + ": " + std::strerror(startError);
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
