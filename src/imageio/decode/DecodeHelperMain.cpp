// kelvaro-decode: decodes one photo for the program that started it. FreeImage can crash
// on damaged files and allocates whatever a header declares; in this separate process a
// crash or a runaway allocation costs only this process, and the program reports the file
// as unreadable and goes on.

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "imageio/DeclaredSizeGuard.h"
#include "imageio/DecodeReply.h"
#include "imageio/ExifRecord.h"
#include "imageio/HeaderExifReader.h"
#include "imageio/JpegDirectDecode.h"
#include "imageio/PhotoDecoder.h"
#include "imageio/PhotoMemory.h"
#include "imageio/TiffDirectDecode.h"
#include "imageio/WholeWrites.h"

namespace {

using kelvaro::DecodeReply;

void CopyText(char* target, std::size_t capacity, const std::string& text) {
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// A photo decoded straight into the shared memory, as the program is told of it.
DecodeReply ReplyOf(const kelvaro::DirectDecode& direct) {
    DecodeReply reply;
    reply.Succeeded = 1;
    reply.Width = direct.Width;
    reply.Height = direct.Height;
    reply.BitsPerPixel = direct.BitsPerPixel;
    reply.Pitch = direct.Pitch;
    CopyText(reply.DecodedDepth, sizeof reply.DecodedDepth, direct.DecodedDepth);
    return reply;
}

int SendBytes(const char* bytes, std::size_t size) { return kelvaro::WriteAll(STDOUT_FILENO, bytes, size) ? 0 : 1; }

int SendReply(const DecodeReply& reply) { return SendBytes(reinterpret_cast<const char*>(&reply), sizeof reply); }

// The reader takes the record from the bytes after the reply, so both go out in one write.
int SendReplyWithExif(const DecodeReply& reply, const kelvaro::CameraExif& exif) {
    const kelvaro::DecodeExifRecord record = kelvaro::RecordOf(exif);
    char bytes[sizeof reply + sizeof record];
    std::memcpy(bytes, &reply, sizeof reply);
    std::memcpy(bytes + sizeof reply, &record, sizeof record);
    return SendBytes(bytes, sizeof bytes);
}

// A whole decimal number, nothing after it.
bool ReadNumber(const char* text, std::uint64_t& number) {
    char* end = nullptr;
    errno = 0;
    number = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && text[0] != '-';
}

int Refuse(DecodeReply& reply, const std::string& why, bool fileJudged = false) {
    reply.Succeeded = 0;
    reply.FileJudged = fileJudged ? 1 : 0;
    CopyText(reply.Message, sizeof reply.Message, why);
    return SendReply(reply) == 0 ? 2 : 1;
}

void LimitThisProcess(std::uint64_t memoryLimitBytes) {
    // A crash must not leave a core file beside the user's photos.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Formats whose header cannot be read alone still must not take the machine's memory:
    // twice the limit leaves room for the decoder's own tables and the libraries.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers reserve terabytes of address space for themselves; a limit would stop them.
    const bool limitAddressSpace = false;
#else
    const bool limitAddressSpace = true;
#endif
    if (limitAddressSpace && memoryLimitBytes < (std::uint64_t{1} << 46)) {
        const std::uint64_t addressSpace = memoryLimitBytes * 2 + (std::uint64_t{512} << 20);
        const rlimit memory{addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &memory);
    }
    // Nobody would read the result once the program is gone.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

}  // namespace

int main(int argc, char** argv) {
    DecodeReply reply;
    const bool rowsAsDecoded = argc == 4 && std::strcmp(argv[3], "--rows-as-decoded") == 0;
    const bool scaled = argc == 5 && std::strcmp(argv[3], "--scaled") == 0;
    if (argc != 3 && !rowsAsDecoded && !scaled)
        return Refuse(reply, "usage: kelvaro-decode MEMORY_LIMIT_BYTES PATH [--rows-as-decoded | --scaled LONG_SIDE]");
    std::uint64_t memoryLimit = 0, longSide = 0;
    if (!ReadNumber(argv[1], memoryLimit)) return Refuse(reply, "the memory limit is not a number");
    if (scaled && (!ReadNumber(argv[4], longSide) || longSide == 0 || longSide > 65535))
        return Refuse(reply, "the long side is not a number from 1 to 65535");
    LimitThisProcess(memoryLimit);

    if (scaled) {
        // A first look only: a photo that cannot be decoded this way is left to the full load.
        const kelvaro::DirectDecode small =
            kelvaro::GuardDeclaredSize(argv[2], memoryLimit).empty()
                ? kelvaro::DecodeJpegScaled(argv[2], kelvaro::kDecodeSharedMemoryDescriptor, memoryLimit,
                                            static_cast<std::uint32_t>(longSide))
                : kelvaro::DirectDecode{};
        if (!small.Decoded) return Refuse(reply, "not a colour JPG that decodes scaled");
        reply = ReplyOf(small);
        reply.FullWidth = small.FullWidth;
        reply.FullHeight = small.FullHeight;
        std::_Exit(SendReply(reply));
    }

    // A colour JPG or a plain RGB TIFF goes straight into the shared memory;
    // everything else through FreeImage.
    // A photo the declared-size guard refuses goes the FreeImage way, which refuses it
    // with the guard's reason.
    const int shared = kelvaro::kDecodeSharedMemoryDescriptor;
    kelvaro::DirectDecode direct;
    // Told to the program with the size when its rows come as they are decoded. The
    // camera fields go with it; while they are read, the rows are already being decoded.
    std::optional<kelvaro::CameraExif> camera;
    std::thread teller;
    const kelvaro::RowsAhead tellSize = [&](const kelvaro::DirectDecode& sized) {
        // Started on this thread, which lives as long as the reader (HeaderExifReader.h).
        const kelvaro::HeaderExifReader reader = kelvaro::StartHeaderExifReader(argv[2]);
        DecodeReply first = ReplyOf(sized);
        first.Arriving = 1;
        // The program picks the lens from the camera fields before it renders a row, so
        // they go with the size; the decoding does not wait for them.
        teller = std::thread([reader, first, &camera] {
            camera = kelvaro::CollectHeaderExif(reader);
            SendReplyWithExif(first, *camera);
        });
    };
    if (kelvaro::GuardDeclaredSize(argv[2], memoryLimit).empty()) {
        direct = rowsAsDecoded ? kelvaro::DecodeJpegRowsAhead(argv[2], shared, memoryLimit, tellSize)
                               : kelvaro::DecodeJpegInto(argv[2], shared, memoryLimit);
        if (!direct.Decoded && !direct.Told)
            direct = rowsAsDecoded ? kelvaro::DecodeTiffRowsAhead(argv[2], shared, memoryLimit, tellSize)
                                   : kelvaro::DecodeTiffInto(argv[2], shared, memoryLimit);
    }
    // The first reply goes out before any other.
    if (teller.joinable()) teller.join();
    if (direct.Decoded) {
        reply = ReplyOf(direct);
        reply.MissingRows = direct.MissingRows;
        CopyText(reply.Message, sizeof reply.Message, direct.Warning);
        std::_Exit(SendReplyWithExif(reply, camera ? *camera : kelvaro::ReadHeaderExif(argv[2])));
    }

    kelvaro::DecodedPhoto photo = kelvaro::DecodePhotoFile(argv[2], memoryLimit);
    CopyText(reply.DecodedDepth, sizeof reply.DecodedDepth, photo.DecodedDepth);
    reply.Converted = photo.Converted ? 1 : 0;
    if (!photo.Image) return Refuse(reply, photo.Error, true);

    const kelvaro::ImageBuffer pixels = photo.Image.Pixels();
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Pitch);
    const std::size_t byteCount = rowBytes * static_cast<std::size_t>(pixels.Height);
    // Grown when it must be, never cut: a program already reading rows of the size it was
    // told keeps them (PhotoMemory.h).
    if (!kelvaro::GrowPhotoMemory(shared, byteCount))
        return Refuse(reply, std::string("no shared memory for the pixels: ") + std::strerror(errno));
    // FreeImage keeps the bottom row first; the program works with the top row first, so
    // the rows are turned while they are handed over instead of in a pass of their own.
    for (int row = 0; row < pixels.Height; ++row) {
        const std::uint8_t* source = pixels.Bits + rowBytes * static_cast<std::size_t>(pixels.Height - 1 - row);
        if (!kelvaro::WriteAllAt(shared, source, rowBytes,
                                 static_cast<off_t>(rowBytes * static_cast<std::size_t>(row))))
            return Refuse(reply, std::string("no shared memory for the pixels: ") + std::strerror(errno));
    }
    if (direct.Told) {
        // Every row the program was told of is final now (the reply says whether the size still holds).
        const std::uint64_t countAt =
            kelvaro::ArrivedRowsOffset(std::uint64_t{direct.Pitch} * std::uint64_t{direct.Height});
        const std::uint32_t rows = direct.Height;
        if (pwrite(shared, &rows, sizeof rows, static_cast<off_t>(countAt)) != static_cast<ssize_t>(sizeof rows))
            return Refuse(reply, std::string("cannot hand the rows over: ") + std::strerror(errno));
    }

    reply.Succeeded = 1;
    reply.Width = static_cast<std::uint32_t>(pixels.Width);
    reply.Height = static_cast<std::uint32_t>(pixels.Height);
    reply.BitsPerPixel = static_cast<std::uint32_t>(photo.Image.BitsPerPixel());
    reply.Pitch = static_cast<std::uint32_t>(pixels.Pitch);
    reply.MissingRows = static_cast<std::uint32_t>(photo.MissingRows);
    CopyText(reply.Message, sizeof reply.Message, photo.Warning);
    // Freeing the decoded bitmap would only delay the program, which is waiting for this
    // process to end; the kernel takes everything back at once.
    std::_Exit(SendReplyWithExif(reply, photo.Camera));
}
