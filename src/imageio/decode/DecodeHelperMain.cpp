// kelvaro-decode: decodes one photo for the program that started it. FreeImage can crash
// on damaged files and allocates whatever a header declares; in this separate process a
// crash or a runaway allocation costs only this process, and the program reports the file
// as unreadable and goes on.

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "imageio/DeclaredSizeGuard.h"
#include "imageio/DecodeReply.h"
#include "imageio/JpegDirectDecode.h"
#include "imageio/TiffDirectDecode.h"
#include "imageio/PhotoDecoder.h"

namespace {

using kelvaro::DecodeReply;

void CopyText(char* target, std::size_t capacity, const std::string& text) {
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

int SendReply(const DecodeReply& reply) {
    const char* bytes = reinterpret_cast<const char*>(&reply);
    std::size_t left = sizeof reply;
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return 1;
        bytes += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

int Refuse(DecodeReply& reply, const std::string& why) {
    reply.Succeeded = 0;
    CopyText(reply.Message, sizeof reply.Message, why);
    return SendReply(reply) == 0 ? 2 : 1;
}

void LimitThisProcess(std::uint64_t memoryLimitBytes) {
    // A crash must not leave a core file beside the user's photos.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Formats whose header cannot be read alone still must not take the machine's memory:
    // twice the limit leaves room for the decoder's own tables and the libraries.
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space for itself; a limit would stop it.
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
    if (argc != 3) return Refuse(reply, "usage: kelvaro-decode MEMORY_LIMIT_BYTES PATH");
    char* end = nullptr;
    const unsigned long long memoryLimit = std::strtoull(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') return Refuse(reply, "the memory limit is not a number");
    LimitThisProcess(memoryLimit);

    // A colour JPG or a plain RGB TIFF goes straight into the shared memory;
    // everything else through FreeImage.
    // A photo the declared-size guard refuses goes the FreeImage way, which refuses it
    // with the guard's reason.
    const int shared = kelvaro::kDecodeSharedMemoryDescriptor;
    kelvaro::DirectDecode direct;
    if (kelvaro::GuardDeclaredSize(argv[2], memoryLimit).empty()) {
        direct = kelvaro::DecodeJpegInto(argv[2], shared, memoryLimit);
        if (!direct.decoded) direct = kelvaro::DecodeTiffInto(argv[2], shared, memoryLimit);
    }
    if (direct.decoded) {
        reply.Succeeded = 1;
        reply.Width = direct.Width;
        reply.Height = direct.Height;
        reply.BitsPerPixel = direct.BitsPerPixel;
        reply.Pitch = direct.Pitch;
        CopyText(reply.DecodedDepth, sizeof reply.DecodedDepth, direct.decodedDepth);
        reply.MissingRows = direct.missingRows;
        CopyText(reply.Message, sizeof reply.Message, direct.warning);
        std::_Exit(SendReply(reply));
    }

    kelvaro::DecodedPhoto photo = kelvaro::DecodePhotoFile(argv[2], memoryLimit);
    CopyText(reply.DecodedDepth, sizeof reply.DecodedDepth, photo.decodedDepth);
    reply.Converted = photo.converted ? 1 : 0;
    if (!photo.image) return Refuse(reply, photo.error);

    const kelvaro::ImageBuffer pixels = photo.image.Pixels();
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Pitch);
    const std::size_t byteCount = rowBytes * static_cast<std::size_t>(pixels.Height);
    if (ftruncate(shared, static_cast<off_t>(byteCount)) != 0) {
        return Refuse(reply, std::string("no shared memory for the pixels: ") + std::strerror(errno));
    }
    void* mapped = mmap(nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_SHARED, shared, 0);
    if (mapped == MAP_FAILED) {
        return Refuse(reply, std::string("no shared memory for the pixels: ") + std::strerror(errno));
    }
    // FreeImage keeps the bottom row first; the program works with the top row first, so
    // the rows are turned while they are handed over instead of in a pass of their own.
    auto* target = static_cast<std::uint8_t*>(mapped);
    for (int row = 0; row < pixels.Height; ++row) {
        const std::uint8_t* source = pixels.Bits + rowBytes * static_cast<std::size_t>(pixels.Height - 1 - row);
        std::memcpy(target + rowBytes * static_cast<std::size_t>(row), source, rowBytes);
    }
    munmap(mapped, byteCount);

    reply.Succeeded = 1;
    reply.Width = static_cast<std::uint32_t>(pixels.Width);
    reply.Height = static_cast<std::uint32_t>(pixels.Height);
    reply.BitsPerPixel = static_cast<std::uint32_t>(photo.image.BitsPerPixel());
    reply.Pitch = static_cast<std::uint32_t>(pixels.Pitch);
    reply.MissingRows = static_cast<std::uint32_t>(photo.missingRows);
    CopyText(reply.Message, sizeof reply.Message, photo.warning);
    // Freeing the decoded bitmap would only delay the program, which is waiting for this
    // process to end; the kernel takes everything back at once.
    std::_Exit(SendReply(reply));
}
