// Stands in for kelvaro-decode to show how loading copes with a helper that never answers,
// crashes, or ends without a word. The file name says which: it contains "stall", "crash"
// or "silent"; "halfway" gives the first reply of a 4 x 8 photo whose rows come as they
// are decoded, hands over four rows and crashes.

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "imageio/DecodeReply.h"

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const char* path = argv[2];
    if (std::strstr(path, "stall") != nullptr) {
        for (;;) pause();
    }
    if (std::strstr(path, "halfway") != nullptr) {
        kelvaro::DecodeReply reply;
        reply.Succeeded = 1;
        reply.Arriving = 1;
        reply.Width = 4;
        reply.Height = 8;
        reply.BitsPerPixel = 24;
        reply.Pitch = 12;
        const std::uint64_t countAt = kelvaro::ArrivedRowsOffset(12 * 8);
        if (ftruncate(kelvaro::kDecodeSharedMemoryDescriptor, static_cast<off_t>(countAt + kelvaro::kArrivedRowsBytes)))
            return 1;
        const std::uint32_t four = 4;
        if (pwrite(kelvaro::kDecodeSharedMemoryDescriptor, &four, sizeof four, static_cast<off_t>(countAt)) != 4)
            return 1;
        char bytes[sizeof reply + sizeof(kelvaro::DecodeExifRecord)] = {};
        std::memcpy(bytes, &reply, sizeof reply);
        if (write(STDOUT_FILENO, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) return 1;
        std::raise(SIGSEGV);
    }
    if (std::strstr(path, "crash") != nullptr) std::raise(SIGSEGV);
    return 0;
}
