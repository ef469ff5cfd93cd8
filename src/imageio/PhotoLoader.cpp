#include "imageio/PhotoLoader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "imageio/ChildProcess.h"
#include "imageio/DecodeReply.h"
#include "imageio/ProgramLocation.h"

#ifndef KELVARO_BUILT_DECODE_HELPER
#define KELVARO_BUILT_DECODE_HELPER ""
#endif

namespace kelvaro {
namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Empty when the path names a non-empty regular file this program may read.
std::string CheckReadableFile(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) return std::strerror(errno);
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a photo";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (info.st_size == 0) return "the file is empty";
    return {};
}

enum class ReplyState { Complete, Closed, TimedOut, Failed };

// Reads the reply and then waits for the pipe to close, which happens as the helper
// exits, so that collecting it afterwards does not have to poll.
ReplyState ReadReply(int pipe, DecodeReply& reply, DecodeExifRecord& exif, Clock::time_point deadline) {
    auto* bytes = reinterpret_cast<char*>(&reply);
    std::size_t received = 0;
    std::size_t exifReceived = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return ReplyState::TimedOut;
        pollfd waiting{pipe, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1000 * 60 * 60)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return ReplyState::Failed;
        if (ready == 0) continue;
        char extra[256];
        const bool wantReply = received < sizeof reply;
        const bool wantExif = !wantReply && exifReceived < sizeof exif;
        char* target = wantReply ? bytes + received : wantExif ? reinterpret_cast<char*>(&exif) + exifReceived : extra;
        const std::size_t room = wantReply  ? sizeof reply - received
                                 : wantExif ? sizeof exif - exifReceived
                                            : sizeof extra;
        const ssize_t got = read(pipe, target, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ReplyState::Failed;
        if (got == 0) {
            // A record cut short says nothing.
            if (exifReceived != sizeof exif) exif = DecodeExifRecord{};
            return received == sizeof reply ? ReplyState::Complete : ReplyState::Closed;
        }
        if (wantReply)
            received += static_cast<std::size_t>(got);
        else if (wantExif)
            exifReceived += static_cast<std::size_t>(got);
    }
}

std::string Terminated(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

LoadedPhoto Failure(const std::string& path, const std::string& reason) {
    LoadedPhoto result;
    result.error = path + ": " + reason;
    return result;
}

// The reply comes from our own helper, but a helper running a confused decoder is
// checked before its numbers are used to address memory.
bool ReplyFitsMemory(const DecodeReply& reply, std::uint64_t sharedBytes) {
    const int bytesPerPixel = static_cast<int>(reply.BitsPerPixel / 8);
    if (reply.Width == 0 || reply.Height == 0 || (reply.BitsPerPixel != 24 && reply.BitsPerPixel != 48)) return false;
    if (static_cast<std::uint64_t>(reply.Pitch) < std::uint64_t{reply.Width} * bytesPerPixel) return false;
    return std::uint64_t{reply.Pitch} * reply.Height <= sharedBytes;
}

Bitmap WrapSharedPixels(const DecodeReply& reply, int shared, std::string& error) {
    const std::size_t byteCount = std::size_t{reply.Pitch} * reply.Height;
    void* mapped = mmap(nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_SHARED, shared, 0);
    if (mapped == MAP_FAILED) {
        error = SystemError("cannot map the decoded pixels");
        return {};
    }
    MappedMemory pixels(mapped, byteCount);
    const bool sixteenBit = reply.BitsPerPixel == 48;
    FIBITMAP* header = FreeImage_ConvertFromRawBitsEx(
        FALSE, static_cast<BYTE*>(mapped), sixteenBit ? FIT_RGB16 : FIT_BITMAP, static_cast<int>(reply.Width),
        static_cast<int>(reply.Height), static_cast<int>(reply.Pitch), reply.BitsPerPixel,
        sixteenBit ? 0 : FI_RGBA_RED_MASK, sixteenBit ? 0 : FI_RGBA_GREEN_MASK, sixteenBit ? 0 : FI_RGBA_BLUE_MASK,
        FALSE);
    if (header == nullptr) {
        error = "cannot make a bitmap over the decoded pixels (out of memory?)";
        return {};
    }
    return Bitmap(header, std::move(pixels));
}

}  // namespace

std::uint64_t DefaultDecodeMemoryLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const std::uint64_t cap = std::uint64_t{8} << 30;
    if (pages <= 0 || pageSize <= 0) return cap;
    return std::min(cap, static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 2);
}

std::string FindDecodeHelper() {
    std::string helper = FindProgram("kelvaro-decode");
    if (!helper.empty()) return helper;
    // Test programs of the build tree run from their own folders.
    const std::string built = KELVARO_BUILT_DECODE_HELPER;
    if (!built.empty() && access(built.c_str(), X_OK) == 0) return built;
    return {};
}

LoadedPhoto LoadPhoto(const std::string& path, const LoadOptions& options) {
    if (path.empty()) return Failure(path, "no file name given");
    const std::string unreadable = CheckReadableFile(path);
    if (!unreadable.empty()) return Failure(path, unreadable);

    const std::string helper = options.helperPath.empty() ? FindDecodeHelper() : options.helperPath;
    if (helper.empty()) {
        return Failure(path,
                       "the decoding helper kelvaro-decode is missing from " + ProgramFolder() + "; reinstall Kelvaro");
    }

    const Descriptor shared(memfd_create("kelvaro-photo", MFD_CLOEXEC));
    if (shared.Get() < 0) return Failure(path, SystemError("no shared memory for decoding"));
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return Failure(path, SystemError("cannot talk to the decoding helper"));
    Descriptor replyEnd(ends[0]);
    Descriptor helperEnd(ends[1]);

    ChildDescriptors descriptors;
    descriptors.Output = helperEnd.Get();
    descriptors.Extra = {shared.Get()};
    std::string startError;
    const pid_t child = StartProcess(helper, {std::to_string(options.memoryLimitBytes), path}, descriptors, startError);
    helperEnd.Close();  // so the reply pipe reads end-of-file once the helper is gone
    if (child < 0) return Failure(path, startError);

    const Clock::time_point deadline = Clock::now() + options.timeLimit;
    DecodeReply reply;
    DecodeExifRecord exif;
    const ReplyState state = ReadReply(replyEnd.Get(), reply, exif, deadline);
    if (state == ReplyState::TimedOut) {
        KillAndCollect(child);
        return Failure(path, "decoding took longer than " + std::to_string(options.timeLimit.count() / 1000) +
                                 " s and was stopped; the file may be damaged");
    }
    // The pipe has closed, so the helper is on its way out; one that lingers is stopped.
    std::optional<ExitStatus> ended = WaitForExitUntil(child, Clock::now() + std::chrono::seconds(5));
    const ExitStatus status = ended ? *ended : KillAndCollect(child);

    if (!status.Exited && !status.Unknown) {
        return Failure(path, "the decoder crashed on this file (" + status.Describe() +
                                 "); the file is damaged or uses a variant that cannot be read");
    }
    if (state != ReplyState::Complete || reply.Magic != kDecodeReplyMagic) {
        return Failure(path, "the decoding helper stopped without an answer (" + status.Describe() + ")");
    }
    if (reply.Succeeded == 0) return Failure(path, Terminated(reply.Message, sizeof reply.Message));

    struct stat sharedInfo {};
    if (fstat(shared.Get(), &sharedInfo) != 0 ||
        !ReplyFitsMemory(reply, static_cast<std::uint64_t>(sharedInfo.st_size))) {
        return Failure(path, "the decoding helper answered with an impossible image size");
    }
    std::string mapError;
    LoadedPhoto result;
    result.image = WrapSharedPixels(reply, shared.Get(), mapError);
    if (!result.image) return Failure(path, mapError);
    result.warning = Terminated(reply.Message, sizeof reply.Message);
    result.missingRows = static_cast<int>(std::min<std::uint32_t>(reply.MissingRows, reply.Height));
    result.decodedDepth = Terminated(reply.DecodedDepth, sizeof reply.DecodedDepth);
    result.converted = reply.Converted != 0;
    result.camera.Make = Terminated(exif.Make, sizeof exif.Make);
    result.camera.Model = Terminated(exif.Model, sizeof exif.Model);
    result.camera.LensModel = Terminated(exif.LensModel, sizeof exif.LensModel);
    result.camera.FocalLength = exif.FocalLengthThousandths / 1000.0;
    result.camera.FocalLengthIn35mmFormat = static_cast<int>(exif.FocalLengthIn35mmFormat);
    return result;
}

}  // namespace kelvaro
