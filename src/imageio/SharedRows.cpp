#include "imageio/SharedRows.h"

#include <sys/mman.h>

#include <atomic>

#include "imageio/DecodeReply.h"
#include "imageio/PhotoMemory.h"

namespace kelvaro {

SharedRows::~SharedRows() {
    if (Bytes != nullptr) munmap(Bytes, Size);
}

bool SharedRows::Open(int sharedMemory, const DirectDecode& sized, const RowsAhead* ahead, bool& told) {
    const std::uint64_t pixelBytes = std::uint64_t{sized.Pitch} * sized.Height;
    const std::uint64_t countAt = ArrivedRowsOffset(pixelBytes);
    const auto size = static_cast<std::size_t>(ahead ? countAt + kArrivedRowsBytes : pixelBytes);
    if (!GrowPhotoMemory(sharedMemory, size)) return false;
    if (ahead) {
        (*ahead)(sized);
        told = true;
    }
    // All of it is written at once, so the pages are made in one go rather than one fault at a time.
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, sharedMemory, 0);
    if (address == MAP_FAILED) return false;
    madvise(address, size, MADV_HUGEPAGE);  // where the system offers them for shared memory
    Bytes = static_cast<std::uint8_t*>(address);
    Size = size;
    RowsArrived = ahead ? reinterpret_cast<std::uint32_t*>(Bytes + countAt) : nullptr;
    return true;
}

void SharedRows::Arrived(std::uint32_t rows) const {
    // The rows' bytes are in memory before the count that hands them over.
    if (RowsArrived) std::atomic_ref<std::uint32_t>(*RowsArrived).store(rows, std::memory_order_release);
}

}  // namespace kelvaro
