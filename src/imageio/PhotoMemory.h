#pragma once
// The shared memory a photo's pixels cross in from the decode helper (DecodeReply.h). The
// program makes it, the helper sizes it and writes the rows, and the program maps it while
// the helper may still be at work. Pages cut from under a mapping would end the program with
// SIGBUS on its next read of them, so the memory is sealed against shrinking before the
// helper ever sees it: it can only grow (the helper's fallback to FreeImage may need more
// than a direct decoder asked for), and a helper that tries to cut it gets an error instead.

#include <cstdint>
#include <string>

namespace kelvaro {

// The program's side: an empty memory file that can only grow; -1 with `error` set.
int CreatePhotoMemory(std::string& error);

// The helper's side: at least `bytes` long, grown when shorter and left as it is when
// longer. False with errno set.
bool GrowPhotoMemory(int memory, std::uint64_t bytes);

}  // namespace kelvaro
