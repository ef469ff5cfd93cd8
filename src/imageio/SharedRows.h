#pragma once
// The shared memory a direct decoder (JpegDirectDecode, TiffDirectDecode) hands a
// photo's rows over in: sized for the pixels, and for a program that reads the rows
// as they come also for the count of finished rows after them (DecodeReply.h); that
// program told of the size before any row.
//
// The decoder writes a block of rows into a buffer of its own, and the block goes into
// the memory with pwrite: the kernel fills the memory's pages as it makes them, where
// stores through a fresh shared mapping would fault on every page and have each one
// cleared first. Only the page of the count is mapped. The memory itself stays the
// program's, and only ever grows (PhotoMemory.h).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imageio/DirectDecode.h"

namespace kelvaro {

class SharedRows {
public:
    SharedRows() = default;
    ~SharedRows();
    SharedRows(const SharedRows&) = delete;
    SharedRows& operator=(const SharedRows&) = delete;

    // `sized` gives Pitch and Height; the block holds `blockRows` rows. `ahead`, when
    // given, is told of the size once the memory has it, and `told` set. False when the
    // memory cannot be sized or its count mapped.
    bool Open(int sharedMemory, const DirectDecode& sized, std::uint32_t blockRows, const RowsAhead* ahead, bool& told);
    bool IsOpen() const { return Block != nullptr; }

    // Where the decoder writes the rows of the next block, `Pitch` bytes apart.
    std::uint8_t* BlockBits() const { return Block.get(); }
    // The block's first `rows` rows become rows `first` on of the memory; false when the
    // memory would not take them.
    bool Store(std::uint32_t first, std::uint32_t rows) const;
    // The first `rows` rows hold their final bytes: handed over to a program
    // reading them as they come (nothing without one).
    void Arrived(std::uint32_t rows) const;

private:
    int Memory = -1;
    std::uint64_t Pitch = 0;
    std::uint32_t BlockRows = 0;
    std::unique_ptr<std::uint8_t[]> Block;
    void* CountPage = nullptr;
    std::size_t CountPageSize = 0;
    std::uint32_t* RowsArrived = nullptr;
};

}  // namespace kelvaro
