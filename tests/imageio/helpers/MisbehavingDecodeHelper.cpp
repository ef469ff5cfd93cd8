// Stands in for kelvaro-decode to show how loading copes with a helper that never answers,
// crashes, or ends without a word. The file name says which: it contains "stall", "crash"
// or "silent"; "halfway" gives the first reply of a 4 x 8 photo whose rows come as they
// are decoded, hands over four rows and crashes; "shrink" gives the same first reply, waits
// until the program writes "mapped" over the first pixels and then cuts the shared memory
// to nothing, answering with the error it got or, when the cut went through, as if all
// were well.

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "imageio/DecodeReply.h"

namespace {

constexpr int kShared = kelvaro::kDecodeSharedMemoryDescriptor;

bool SendReply(const kelvaro::DecodeReply& reply) {
    char bytes[sizeof reply + sizeof(kelvaro::DecodeExifRecord)] = {};
    std::memcpy(bytes, &reply, sizeof reply);
    return write(STDOUT_FILENO, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
}

// The first reply of a 4 x 8 photo whose rows come as they are decoded, `rows` of them done.
bool TellRowsArriving(std::uint32_t rows) {
    kelvaro::DecodeReply reply;
    reply.Succeeded = 1;
    reply.Arriving = 1;
    reply.Width = 4;
    reply.Height = 8;
    reply.BitsPerPixel = 24;
    reply.Pitch = 12;
    const std::uint64_t countAt = kelvaro::ArrivedRowsOffset(12 * 8);
    if (ftruncate(kShared, static_cast<off_t>(countAt + kelvaro::kArrivedRowsBytes)) != 0) return false;
    if (pwrite(kShared, &rows, sizeof rows, static_cast<off_t>(countAt)) != static_cast<ssize_t>(sizeof rows))
        return false;
    return SendReply(reply);
}

bool WaitForMappedMark() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char mark[6] = {};
    while (std::chrono::steady_clock::now() < deadline) {
        if (pread(kShared, mark, sizeof mark, 0) == static_cast<ssize_t>(sizeof mark) &&
            std::memcmp(mark, "mapped", sizeof mark) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const char* path = argv[2];
    if (std::strstr(path, "stall") != nullptr) {
        for (;;) pause();
    }
    if (std::strstr(path, "halfway") != nullptr) {
        if (!TellRowsArriving(4)) return 1;
        std::raise(SIGSEGV);
    }
    if (std::strstr(path, "shrink") != nullptr) {
        if (!TellRowsArriving(8) || !WaitForMappedMark()) return 1;
        kelvaro::DecodeReply last;
        if (ftruncate(kShared, 0) != 0) {
            const std::string why = std::string("cannot shrink the shared memory: ") + std::strerror(errno);
            std::strncpy(last.Message, why.c_str(), sizeof last.Message - 1);
        } else {
            last.Succeeded = 1;
            last.Width = 4;
            last.Height = 8;
            last.BitsPerPixel = 24;
            last.Pitch = 12;
        }
        return SendReply(last) ? 0 : 1;
    }
    if (std::strstr(path, "crash") != nullptr) std::raise(SIGSEGV);
    return 0;
}
