/*
 * Sizes the shared memory, maps the page holding the row count when a reader waits for rows, and
 * keeps a zeroed block buffer. The decoder fills the block, Store copies it in with a positioned
 * write, and Arrived publishes the count; Open must succeed before either is called.
 */
#include "imageio/SharedRows.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <new>

#include "imageio/DecodeReply.h"
#include "imageio/PhotoMemory.h"
#include "imageio/WholeWrites.h"

namespace kelvaro {

SharedRows::~SharedRows() {
    if (CountPage != nullptr) munmap(CountPage, CountPageSize);
}

bool SharedRows::Open(int sharedMemory, const DirectDecode& sized, std::uint32_t blockRows, const RowsAhead* ahead,
                      bool& told) {
    const std::uint64_t pixelBytes = std::uint64_t{sized.Pitch} * sized.Height;
    const std::uint64_t countAt = ArrivedRowsOffset(pixelBytes);
    // Only with a reader does the memory also hold the count, placed after the pixels at
    // ArrivedRowsOffset.
    if (!GrowPhotoMemory(sharedMemory, ahead ? countAt + kArrivedRowsBytes : pixelBytes)) return false;
    if (ahead) {
        const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        // mmap needs a page-aligned offset: with 4096-byte pages and countAt 10000, pageStart is
        // 8192 and the count sits 1808 bytes into the mapping.
        const std::uint64_t pageStart = countAt / page * page;
        CountPageSize = static_cast<std::size_t>(countAt + kArrivedRowsBytes - pageStart);
        void* address = mmap(nullptr, CountPageSize, PROT_READ | PROT_WRITE, MAP_SHARED, sharedMemory,
                             static_cast<off_t>(pageStart));
        if (address == MAP_FAILED) return false;
        CountPage = address;
        RowsArrived = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(address) + (countAt - pageStart));
    }
    // Cleared once, so the bytes that pad a row out to its pitch are always zero.
    Block.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(std::uint64_t{sized.Pitch} * blockRows)]());
    if (!Block) return false;
    Memory = sharedMemory;
    Pitch = sized.Pitch;
    BlockRows = blockRows;
    if (ahead) {
        (*ahead)(sized);
        told = true;
    }
    return true;
}

bool SharedRows::Store(std::uint32_t first, std::uint32_t rows) const {
    // rows is clamped to BlockRows so a larger count never reads past the buffer; the 64-bit Pitch
    // keeps both products from overflowing 32 bits.
    return WriteAllAt(Memory, Block.get(), static_cast<std::size_t>(Pitch * std::min(rows, BlockRows)),
                      static_cast<off_t>(Pitch * first));
}

void SharedRows::Arrived(std::uint32_t rows) const {
    // The rows' bytes are in memory before the count that hands them over.
    if (RowsArrived) std::atomic_ref<std::uint32_t>(*RowsArrived).store(rows, std::memory_order_release);
}

}  // namespace kelvaro
