#include "imageio/AtomicFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace kelvaro {
namespace {

std::string TemporaryNameFor(const std::string& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const std::filesystem::path path(target);
    std::string name(1, '.');
    name += path.filename().string();
    name += ".kelvaro-" + std::to_string(getpid()) + "-" +
            std::to_string(salt ^ (counter++ * 2654435761u) ^ attempt) + ".tmp";
    return (path.parent_path() / name).string();
}

}  // namespace

AtomicFileWrite::AtomicFileWrite(std::string targetPath) : targetPath_(std::move(targetPath)) {}

AtomicFileWrite::~AtomicFileWrite() { Discard(); }

Status AtomicFileWrite::Fail(const std::string& what, int error) {
    Discard();
    return Status::Failure("Cannot write " + targetPath_ + ": " + what + (error ? std::string(std::strerror(error)) : ""));
}

Status AtomicFileWrite::Begin() {
    struct stat existing {};
    if (stat(targetPath_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return Fail("a folder of that name exists", 0);
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryNameFor(targetPath_, attempt);
        // 0666 lets the user's umask decide, as for any file the user creates.
        const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return Fail("", errno);
        temporaryPath_ = candidate;
        stream_ = fdopen(fd, "w+b");
        if (stream_ == nullptr) {
            const int error = errno;
            close(fd);
            return Fail("", error);
        }
        return Status::Success();
    }
    return Fail("no free temporary name in its folder", 0);
}

void AtomicFileWrite::NoteWriteError(int error) {
    if (writeError_ == 0) writeError_ = error ? error : EIO;
}

Status AtomicFileWrite::Commit() {
    if (stream_ == nullptr) return Fail("the file was never opened", 0);
    if (writeError_ != 0) return Fail("", writeError_);
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) return Fail("", errno ? errno : EIO);
    if (syncOnCommit_ && fsync(fileno(stream_)) != 0) return Fail("", errno);
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) return Fail("", errno);
    if (std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) return Fail("", errno);
    committed_ = true;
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
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!committed_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

}  // namespace kelvaro
