#pragma once
// How many photos kelvaro-cli corrects at once: as many as asked, but never more than the
// loader's memory limit can hold side by side, each job counted at the largest photo of
// the run (its declared size, read without decoding).

#include <cstdint>
#include <string>
#include <vector>

namespace kelvaro::cli {

// Bytes one job holds for this photo at most: decoding it (DeclaredMemoryNeed), the
// result and its cropped copy at 16 bits per channel. 0 when the size cannot be read ahead
// or the photo will be refused anyway (GuardDeclaredSize).
std::uint64_t JobMemoryNeed(const std::string& photo, std::uint64_t limitBytes);

// At least 1 and at most `requested`.
int JobsWithinMemory(int requested, std::uint64_t perJobBytes, std::uint64_t limitBytes);

}  // namespace kelvaro::cli
