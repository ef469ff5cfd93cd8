#include "imageio/HeaderExifReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "imageio/ExifRecord.h"
#include "imageio/FreeImageMessages.h"

namespace kelvaro {
namespace {

using Clock = std::chrono::steady_clock;

// Reading the headers takes little memory and time, but FreeImage decodes a JPEG's EXIF
// thumbnail with them, a picture whose declared size no guard has seen: a few bytes there
// can ask for gigabytes. Past these limits the reader ends, and only the camera fields
// are lost.
void LimitHeaderReader() {
    const auto seconds = static_cast<rlim_t>(kHeaderReadingTime.count());
    const rlimit time{seconds, seconds};
    setrlimit(RLIMIT_CPU, &time);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // What this process already maps (the photo's shared memory among it), and room beside.
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages > 0) {
        const rlim_t room =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
        rlimit current{};
        getrlimit(RLIMIT_AS, &current);
        if (current.rlim_cur == RLIM_INFINITY || room < current.rlim_cur) {
            const rlimit memory{room, room};
            setrlimit(RLIMIT_AS, &memory);
        }
    }
#endif
}

[[noreturn]] void ReadAndSend(const std::string& path, int channel) {
    LimitHeaderReader();
    CameraExif read;
    {
        const FreeImageMessages quiet;
        const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
        if (format == FIF_JPEG || format == FIF_TIFF) {
            if (FIBITMAP* headers = FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS))
                read = ReadCameraExif(headers);
        }
    }
    const DecodeExifRecord record = RecordOf(read);
    const bool sent = write(channel, &record, sizeof record) == static_cast<ssize_t>(sizeof record);
    std::_Exit(sent ? 0 : 1);
}

// The record, whole, by the deadline; false when the child failed or had not answered.
bool ReceiveRecord(const HeaderExifReader& reader, DecodeExifRecord& record) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(reader.Deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd waiting{reader.Channel, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(std::min<long long>(left, 1000 * 60)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        // The record is one write of less than the pipe's atomic size: it comes whole or not at all.
        ssize_t got = 0;
        do got = read(reader.Channel, &record, sizeof record);
        while (got < 0 && errno == EINTR);
        return got == static_cast<ssize_t>(sizeof record);
    }
}

}  // namespace

HeaderExifReader StartHeaderExifReader(const std::string& path, std::chrono::milliseconds timeLimit) {
    HeaderExifReader reader;
    reader.Deadline = Clock::now() + timeLimit;
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return reader;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Nobody would hear it once the helper is gone. A helper gone before the signal was
        // asked for is seen here instead: the child has been handed to another process.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) std::_Exit(1);
        close(channel[0]);
        ReadAndSend(path, channel[1]);
    }
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return reader;
    }
    reader.Child = child;
    reader.Channel = channel[0];
    return reader;
}

CameraExif CollectHeaderExif(const HeaderExifReader& reader) {
    if (reader.Child < 0) return {};
    DecodeExifRecord record;
    const bool received = ReceiveRecord(reader, record);
    close(reader.Channel);
    if (!received) kill(reader.Child, SIGKILL);
    int status = 0;
    while (waitpid(reader.Child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return CameraExifOf(record);
}

CameraExif ReadHeaderExif(const std::string& path) { return CollectHeaderExif(StartHeaderExifReader(path)); }

}  // namespace kelvaro
