/*
 * Frees an mmap region when its owner is destroyed, reset or moved over; a move hands the address
 * and length on and empties the source, so only one owner unmaps.
 */
#include "imageio/MappedMemory.h"

#include <sys/mman.h>

#include <utility>

namespace kelvaro {

MappedMemory::~MappedMemory() { Reset(); }

MappedMemory::MappedMemory(MappedMemory&& other) noexcept
    : Start(std::exchange(other.Start, nullptr)), Length(std::exchange(other.Length, 0)) {}

MappedMemory& MappedMemory::operator=(MappedMemory&& other) noexcept {
    // Without this check, a self-move would unmap the region and then keep its stale address.
    if (this != &other) {
        Reset();
        Start = std::exchange(other.Start, nullptr);
        Length = std::exchange(other.Length, 0);
    }
    return *this;
}

void MappedMemory::Reset() {
    if (Start != nullptr) munmap(Start, Length);
    Start = nullptr;
    Length = 0;
}

}  // namespace kelvaro
