#pragma once
// Writing all of some bytes to a descriptor, however the kernel splits the write, and
// copying a whole file from its start: for pipes, where a short write is the rule.

#include <sys/types.h>

#include <cstddef>

namespace kelvaro {

// All `size` bytes, again after an interruption; false with errno saying why.
bool WriteAll(int descriptor, const void* bytes, std::size_t size);
// The same at `offset` (pwrite), leaving the descriptor's own offset where it was.
bool WriteAllAt(int descriptor, const void* bytes, std::size_t size, off_t offset);

// What `from` holds from its first byte (read with pread, so its offset stays) into `to`.
struct CopyOutcome {
    bool Ok = true;
    bool Reading = false;  // the failure was in reading `from`
    int Error = 0;         // errno of the failure
};
CopyOutcome CopyFromStart(int from, int to);

}  // namespace kelvaro
