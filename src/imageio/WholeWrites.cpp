/*
 * Each function loops a write, positional write or positional read until all the bytes are
 * handled, because a pipe or an interrupted call may move fewer bytes than asked; every pass
 * advances the pointer, count and offset by what the kernel reports.
 */
#include "imageio/WholeWrites.h"

#include <unistd.h>

#include <cerrno>

namespace kelvaro {

bool WriteAll(int descriptor, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t wrote = write(descriptor, next, size);
        if (wrote < 0 && errno == EINTR) continue;
        // A zero return while bytes remain counts as failure, so the loop cannot spin forever.
        if (wrote <= 0) return false;
        next += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool WriteAllAt(int descriptor, const void* bytes, std::size_t size, off_t offset) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t wrote = pwrite(descriptor, next, size, offset);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        next += wrote;
        // Only the local offset moves; the descriptor's own offset stays where it was.
        offset += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

CopyOutcome CopyFromStart(int from, int to) {
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {false, true, errno};
        // End of file gives the default outcome, which is success.
        if (got == 0) return {};
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got))) return {false, false, errno};
        at += got;
    }
}

}  // namespace kelvaro
