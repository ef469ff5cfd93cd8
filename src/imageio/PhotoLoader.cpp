#include "imageio/PhotoLoader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "imageio/ChildProcess.h"
#include "imageio/DecodeReply.h"
#include "imageio/ExifRecord.h"
#include "imageio/PhotoMemory.h"
#include "imageio/PhotoStream.h"
#include "imageio/ProgramLocation.h"

namespace kelvaro {
namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : Fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return Fd; }
    void Close() {
        if (Fd >= 0) close(Fd);
        Fd = -1;
    }

private:
    int Fd;
};

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Empty when the path names a non-empty regular file this program may read.
// Why the file cannot be opened as a photo, and whether that lasts: a name that
// names nothing readable does, a system short of descriptors, memory or a disk
// that failed to answer may not.
struct Unreadable {
    std::string Reason;  // empty: readable
    bool Lasting = true;
};

bool LastingOpenError(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM || error == ELOOP ||
           error == ENAMETOOLONG || error == EISDIR || error == ENXIO;
}

Unreadable CheckReadableFile(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) return {std::strerror(errno), LastingOpenError(errno)};
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) return {std::strerror(errno), false};
    if (S_ISDIR(info.st_mode)) return {"it is a folder, not a photo"};
    if (!S_ISREG(info.st_mode)) return {"it is not a regular file"};
    if (info.st_size == 0) return {"the file is empty"};
    return {};
}

enum class ReplyState { Complete, Closed, TimedOut, Failed };

enum class PipeWait { Readable, Again, Failed, TimedOut };

// Waits for the helper's next bytes. What it sent in time is read even when the
// deadline has passed since: the program may have been busy with the rows meanwhile.
PipeWait WaitForData(int pipe, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd waiting{pipe, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1000 * 60 * 60)));
    if (ready < 0) return errno == EINTR ? PipeWait::Again : PipeWait::Failed;
    if (ready == 0) return left.count() <= 0 ? PipeWait::TimedOut : PipeWait::Again;
    return PipeWait::Readable;
}

// Reads the reply and then waits for the pipe to close, which happens as the helper
// exits, so that collecting it afterwards does not have to poll.
ReplyState ReadReply(int pipe, DecodeReply& reply, DecodeExifRecord& exif, Clock::time_point deadline,
                     std::size_t received = 0) {
    auto* bytes = reinterpret_cast<char*>(&reply);
    std::size_t exifReceived = 0;
    for (;;) {
        // Past the deadline a whole answer is enough; the helper's exit is awaited apart.
        if (Clock::now() >= deadline && received == sizeof reply && exifReceived == sizeof exif)
            return ReplyState::Complete;
        const PipeWait wait = WaitForData(pipe, deadline);
        if (wait == PipeWait::Again) continue;
        if (wait == PipeWait::Failed) return ReplyState::Failed;
        if (wait == PipeWait::TimedOut) return ReplyState::TimedOut;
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

// Exactly `size` bytes, or what came before the pipe closed or the deadline passed.
ReplyState ReadExactly(int pipe, void* target, std::size_t size, std::size_t& received, Clock::time_point deadline) {
    auto* bytes = static_cast<char*>(target);
    while (received < size) {
        const PipeWait wait = WaitForData(pipe, deadline);
        if (wait == PipeWait::Again) continue;
        if (wait == PipeWait::Failed) return ReplyState::Failed;
        if (wait == PipeWait::TimedOut) return ReplyState::TimedOut;
        const ssize_t got = read(pipe, bytes + received, size - received);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ReplyState::Failed;
        if (got == 0) return ReplyState::Closed;
        received += static_cast<std::size_t>(got);
    }
    return ReplyState::Complete;
}

std::string Terminated(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

LoadedPhoto Failure(const std::string& path, const std::string& reason, bool fileRefused = false) {
    LoadedPhoto result;
    result.Error = path + ": " + reason;
    result.FileRefused = fileRefused;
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

enum class Pages { Made, StillComing };

// `byteCount`: the pixels, and whatever follows them in the memory.
Bitmap WrapSharedPixels(const DecodeReply& reply, int shared, std::size_t byteCount, Pages pages, std::string& error) {
    // Every page is read, so pages the helper has made are mapped in one go rather than one
    // fault at a time. Pages of rows still coming are left for the helper to make as it
    // writes them: made here, each would be cleared first for nothing. The helper cannot cut
    // them away meanwhile: the memory only grows (PhotoMemory.h).
    const int populate = pages == Pages::Made ? MAP_POPULATE : 0;
    void* mapped = mmap(nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_SHARED | populate, shared, 0);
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

std::string FindDecodeHelper() { return FindHelperProgram("kelvaro-decode"); }

LoadedPhoto LoadPhoto(const std::string& path, const LoadOptions& options) {
    PhotoStream whole(path, options, false);
    return std::move(whole.Photo());
}

PhotoStream::PhotoStream(const std::string& path, const LoadOptions& options, bool rowsAsDecoded)
    : Path(path), TimeLimit(options.TimeLimit) {
    CountAt(&Whole);
    if (path.empty()) {
        Loaded = Failure(path, "no file name given", true);
        return;
    }
    const Unreadable unreadable = CheckReadableFile(path);
    if (!unreadable.Reason.empty()) {
        Loaded = Failure(path, unreadable.Reason, unreadable.Lasting);
        return;
    }
    const std::string helper = options.HelperPath.empty() ? FindDecodeHelper() : options.HelperPath;
    if (helper.empty()) {
        Loaded = Failure(
            path, "the decoding helper kelvaro-decode is missing from " + HelperFolder() + "; reinstall Kelvaro");
        return;
    }

    std::string memoryError;
    Shared = CreatePhotoMemory(memoryError);
    if (Shared < 0) {
        Loaded = Failure(path, memoryError);
        return;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        Loaded = Failure(path, SystemError("cannot talk to the decoding helper"));
        return;
    }
    ReplyEnd = ends[0];
    Descriptor helperEnd(ends[1]);

    ChildDescriptors descriptors;
    descriptors.Output = helperEnd.Get();
    descriptors.Extra = {Shared};
    std::vector<std::string> arguments = {std::to_string(options.MemoryLimitBytes), path};
    if (options.ScaledLongSide > 0) {
        arguments.insert(arguments.end(), {"--scaled", std::to_string(options.ScaledLongSide)});
    } else if (rowsAsDecoded) {
        arguments.emplace_back("--rows-as-decoded");
    }
    std::string startError;
    Child = StartProcess(helper, arguments, descriptors, startError);
    helperEnd.Close();  // so the reply pipe reads end-of-file once the helper is gone
    if (Child < 0) {
        Loaded = Failure(path, startError);
        return;
    }

    Deadline = Clock::now() + options.TimeLimit;
    DecodeReply reply;
    DecodeExifRecord exif;
    std::size_t received = 0;
    const ReplyState first = ReadExactly(ReplyEnd, &reply, sizeof reply, received, Deadline);
    const bool arriving = first == ReplyState::Complete && reply.Magic == kDecodeReplyMagic && reply.Succeeded != 0 &&
                          reply.Arriving != 0;
    if (!arriving) {
        // The only reply: the photo is whole, or loading failed.
        const ReplyState state =
            first == ReplyState::Complete ? ReadReply(ReplyEnd, reply, exif, Deadline, received) : first;
        Conclude(static_cast<int>(state), reply, exif);
        return;
    }
    std::size_t exifReceived = 0;
    if (ReadExactly(ReplyEnd, &exif, sizeof exif, exifReceived, Deadline) != ReplyState::Complete)
        exif = DecodeExifRecord{};

    struct stat sharedInfo {};
    const std::uint64_t countAt = ArrivedRowsOffset(std::uint64_t{reply.Pitch} * reply.Height);
    if (fstat(Shared, &sharedInfo) != 0 || !ReplyFitsMemory(reply, static_cast<std::uint64_t>(sharedInfo.st_size)) ||
        static_cast<std::uint64_t>(sharedInfo.st_size) < countAt + kArrivedRowsBytes) {
        Finish();
        if (Loaded.Error.empty()) Loaded = Failure(path, "the decoding helper answered with an impossible image size");
        return;
    }
    std::string mapError;
    Loaded.Image = WrapSharedPixels(reply, Shared, static_cast<std::size_t>(countAt + kArrivedRowsBytes),
                                    Pages::StillComing, mapError);
    if (!Loaded.Image) {
        Loaded = Failure(path, mapError);
        return;
    }
    CountAt(reinterpret_cast<std::uint32_t*>(Loaded.Image.Pixels().Bits + countAt));
    Width = reply.Width;
    Height = reply.Height;
    Pitch = reply.Pitch;
    BitsPerPixel = reply.BitsPerPixel;
    Loaded.DecodedDepth = Terminated(reply.DecodedDepth, sizeof reply.DecodedDepth);
    Loaded.Camera = CameraExifOf(exif);
}

PhotoStream::~PhotoStream() {
    if (Child >= 0) KillAndCollect(Child);
    if (ReplyEnd >= 0) close(ReplyEnd);
    if (Shared >= 0) close(Shared);
}

bool PhotoStream::WaitFor(std::uint32_t rows) {
    for (;;) {
        if (Ready() >= rows) return true;
        if (Child < 0 || Clock::now() >= Deadline) return false;
        // The pipe stirs only when the helper has finished, one way or the other; until
        // then the rows are looked at again every millisecond.
        pollfd waiting{ReplyEnd, POLLIN, 0};
        const int stirred = poll(&waiting, 1, 1);
        if (stirred > 0) return Ready() >= rows;
    }
}

LoadedPhoto& PhotoStream::Finish() {
    if (Child < 0) return Loaded;
    DecodeReply reply;
    DecodeExifRecord exif;
    const ReplyState state = ReadReply(ReplyEnd, reply, exif, Deadline);
    Conclude(static_cast<int>(state), reply, exif);
    return Loaded;
}

// The helper's last word: the photo, or why there is none. A photo that arrived
// row by row keeps its image and its camera fields from the first reply.
void PhotoStream::Conclude(int replyState, const DecodeReply& reply, const DecodeExifRecord& exif) {
    const auto state = static_cast<ReplyState>(replyState);
    const pid_t child = std::exchange(Child, -1);
    close(std::exchange(ReplyEnd, -1));
    Bitmap arrived = std::move(Loaded.Image);
    auto fail = [&](const std::string& reason, bool fileRefused = false) {
        Loaded = Failure(Path, reason, fileRefused);
        Loaded.Image = std::move(arrived);
    };
    if (state == ReplyState::TimedOut) {
        KillAndCollect(child);
        fail("decoding took longer than " + std::to_string(TimeLimit.count() / 1000) +
             " s and was stopped; the file may be damaged");
        return;
    }
    // The pipe has closed, so the helper is on its way out; one that lingers is stopped.
    std::optional<ExitStatus> ended = WaitForExitUntil(child, Clock::now() + std::chrono::seconds(5));
    const ExitStatus status = ended ? *ended : KillAndCollect(child);

    if (!status.Exited && !status.Unknown) {
        // SIGKILL and SIGTERM come from outside (a user, the system short of memory): they say
        // nothing about the file. The decoder's own faults end it with the other signals.
        if (status.Signal == SIGKILL || status.Signal == SIGTERM || status.Signal == SIGINT ||
            status.Signal == SIGHUP) {
            fail("the decoding helper was stopped from outside (" + status.Describe() +
                 "); the file was not judged, try again");
            return;
        }
        fail("the decoder crashed on this file (" + status.Describe() +
                 "); the file is damaged or uses a variant that cannot be read",
             status.Signal != SIGBUS);  // SIGBUS: the shared memory ran out, not the file
        return;
    }
    if (state != ReplyState::Complete || reply.Magic != kDecodeReplyMagic) {
        fail("the decoding helper stopped without an answer (" + status.Describe() + ")");
        return;
    }
    if (reply.Succeeded == 0) {
        fail(Terminated(reply.Message, sizeof reply.Message), reply.FileJudged != 0);
        return;
    }
    if (arrived) {
        if (reply.Width != Width || reply.Height != Height || reply.Pitch != Pitch ||
            reply.BitsPerPixel != BitsPerPixel || Ready() != Height) {
            fail("the decoding helper answered with an impossible image size");
            return;
        }
        Loaded.Image = std::move(arrived);
    } else {
        struct stat sharedInfo {};
        if (fstat(Shared, &sharedInfo) != 0 ||
            !ReplyFitsMemory(reply, static_cast<std::uint64_t>(sharedInfo.st_size))) {
            fail("the decoding helper answered with an impossible image size");
            return;
        }
        std::string mapError;
        Loaded.Image = WrapSharedPixels(reply, Shared, std::size_t{reply.Pitch} * reply.Height, Pages::Made, mapError);
        if (!Loaded.Image) {
            fail(mapError);
            return;
        }
        Whole = reply.Height;
        Loaded.Camera = CameraExifOf(exif);
    }
    Loaded.Error.clear();
    Loaded.Warning = Terminated(reply.Message, sizeof reply.Message);
    Loaded.MissingRows = static_cast<int>(std::min<std::uint32_t>(reply.MissingRows, reply.Height));
    Loaded.DecodedDepth = Terminated(reply.DecodedDepth, sizeof reply.DecodedDepth);
    Loaded.Converted = reply.Converted != 0;
    Loaded.FullWidth = static_cast<int>(std::min<std::uint32_t>(reply.FullWidth, 65535));
    Loaded.FullHeight = static_cast<int>(std::min<std::uint32_t>(reply.FullHeight, 65535));
}

}  // namespace kelvaro
