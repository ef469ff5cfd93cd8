#include "imageio/AtomicFileWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "imageio/InterruptCleanup.h"

namespace kelvaro {
namespace {

std::atomic<bool> namedOnly{false};

std::string FolderOf(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// This machine, in a few characters: a folder shared over the network may hold the
// temporary files of runs on other machines, whose process numbers say nothing here.
std::string MachineMark() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char* c = host; *c != '\0'; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    char mark[16];
    std::snprintf(mark, sizeof mark, "%08x", hash);
    return mark;
}

constexpr const char* kTemporaryStart = ".kelvaro-";
constexpr const char* kTemporaryEnd = ".tmp";

// Short whatever the target's name: a target of the longest name a folder allows still
// gets a temporary file beside it. ".kelvaro-MACHINE-PID-N.tmp".
std::string TemporaryNameIn(const std::string& folder, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    static const std::string machine = MachineMark();
    return folder + "/" + kTemporaryStart + machine + "-" + std::to_string(getpid()) + "-" +
           std::to_string(salt ^ (counter++ * 2654435761u) ^ attempt) + kTemporaryEnd;
}

// The process number in a temporary name made on this machine; 0 for any other name.
pid_t OwnerOfTemporary(const std::string& name) {
    static const std::string start = std::string(kTemporaryStart) + MachineMark() + "-";
    if (name.rfind(start, 0) != 0 || name.size() <= start.size() + 4 ||
        name.compare(name.size() - 4, 4, kTemporaryEnd) != 0)
        return 0;
    const std::size_t dash = name.find('-', start.size());
    if (dash == std::string::npos) return 0;
    const std::string number = name.substr(start.size(), dash - start.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(number));
}

}  // namespace

void AtomicFileWrite::UseNamedTemporaryFiles(bool named) { namedOnly = named; }

int RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = OwnerOfTemporary(name);
        if (owner <= 0 || owner == getpid()) continue;
        // Alive (or not ours to ask): its file may be about to be renamed.
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

AtomicFileWrite::AtomicFileWrite(std::string targetPath) : Target(std::move(targetPath)) {}

AtomicFileWrite::~AtomicFileWrite() { Discard(); }

Status AtomicFileWrite::Fail(const std::string& what, int error) {
    Discard();
    return Status::Failure("Cannot write " + Target + ": " + what + (error ? std::string(std::strerror(error)) : ""));
}

int AtomicFileWrite::Descriptor() const { return OpenStream ? fileno(OpenStream) : -1; }

Status AtomicFileWrite::Begin() {
    struct stat existing {};
    if (stat(Target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return Fail("a folder of that name exists", 0);
        // As cp would: a file the user may not write is not replaced behind its back. The
        // owner's own write bit counts even for root, for whom cp would ignore it: a photo
        // made read-only by its owner stays as it is.
        const bool owner = geteuid() == existing.st_uid;
        const bool writable = owner ? (existing.st_mode & S_IWUSR) != 0 : access(Target.c_str(), W_OK) == 0;
        if (!writable) {
            return Fail(std::string("the existing file may not be written (") + std::strerror(EACCES) +
                            "); it is left as it is",
                        0);
        }
        Replacing = S_ISREG(existing.st_mode);
        ReplacedMode = existing.st_mode & 07777;
    }
    const std::string folder = FolderOf(Target);
    if (namedOnly) return BeginNamed(folder);
    // 0666 lets the user's umask decide, as for any file the user creates.
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return BeginNamed(folder);
        return Fail("", errno);
    }
    OpenStream = fdopen(fd, "w+b");
    if (OpenStream == nullptr) {
        const int error = errno;
        close(fd);
        return Fail("", error);
    }
    return Status::Success();
}

Status AtomicFileWrite::BeginNamed(const std::string& folder) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryNameIn(folder, attempt);
        const int ticket = RemoveOnInterrupt(candidate);
        const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            ForgetOnInterrupt(ticket);
            if (error == EEXIST) continue;
            return Fail("", error);
        }
        TemporaryFile = candidate;
        InterruptTicket = ticket;
        OpenStream = fdopen(fd, "w+b");
        if (OpenStream == nullptr) {
            const int error = errno;
            close(fd);
            return Fail("", error);
        }
        return Status::Success();
    }
    return Fail("no free temporary name in its folder", 0);
}

void AtomicFileWrite::NoteWriteError(int error) {
    if (WriteError == 0) WriteError = error ? error : EIO;
}

Status AtomicFileWrite::Finish() {
    if (OpenStream == nullptr) return Fail("the file was never opened", 0);
    if (Finished) return Status::Success();
    if (WriteError != 0) return Fail("", WriteError);
    if (std::fflush(OpenStream) != 0 || std::ferror(OpenStream)) return Fail("", errno ? errno : EIO);
    if (Replacing && fchmod(fileno(OpenStream), ReplacedMode) != 0) return Fail("", errno);
    if (SyncWhenCommitted && fsync(fileno(OpenStream)) != 0) return Fail("", errno);
    Finished = true;
    return Status::Success();
}

Status AtomicFileWrite::Commit() {
    Status finished = Finish();
    if (!finished.Ok()) return finished;
    if (TemporaryFile.empty()) {
        const std::string source = "/proc/self/fd/" + std::to_string(fileno(OpenStream));
        // A new file gets its name in one step: a kill at any moment leaves it
        // whole or absent, never under a temporary name.
        if (!Replacing && linkat(AT_FDCWD, source.c_str(), AT_FDCWD, Target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            // Every byte was flushed by Finish: the close has nothing left to lose.
            std::fclose(OpenStream);
            OpenStream = nullptr;
            Committed = true;
            return Status::Success();
        }
        // Replacing (or a target that appeared meanwhile): the file gets a name
        // only for the moment before the rename.
        const std::string folder = FolderOf(Target);
        for (unsigned attempt = 0; attempt < 100 && TemporaryFile.empty(); ++attempt) {
            const std::string candidate = TemporaryNameIn(folder, attempt);
            const int ticket = RemoveOnInterrupt(candidate);
            if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                TemporaryFile = candidate;
                InterruptTicket = ticket;
                break;
            }
            const int error = errno;
            ForgetOnInterrupt(ticket);
            if (error != EEXIST) return Fail("", error);
        }
        if (TemporaryFile.empty()) return Fail("no free temporary name in its folder", 0);
    }
    const int closed = std::fclose(OpenStream);
    OpenStream = nullptr;
    if (closed != 0) return Fail("", errno);
    if (std::rename(TemporaryFile.c_str(), Target.c_str()) != 0) return Fail("", errno);
    ForgetOnInterrupt(InterruptTicket);
    InterruptTicket = -1;
    Committed = true;
    return Status::Success();
}

Status SyncFileSystem(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Status::Failure("Cannot sync " + path + ": " + std::strerror(errno));
    const int synced = syncfs(fd);
    const int error = errno;
    close(fd);
    if (synced != 0) return Status::Failure("Cannot sync " + path + ": " + std::strerror(error));
    return Status::Success();
}

void AtomicFileWrite::Discard() {
    if (OpenStream != nullptr) std::fclose(OpenStream);
    OpenStream = nullptr;
    if (!Committed && !TemporaryFile.empty()) unlink(TemporaryFile.c_str());
    ForgetOnInterrupt(InterruptTicket);
    InterruptTicket = -1;
    TemporaryFile.clear();
}

}  // namespace kelvaro
