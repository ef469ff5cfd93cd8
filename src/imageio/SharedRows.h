#pragma once
// The shared memory a direct decoder (JpegDirectDecode, TiffDirectDecode) writes a
// photo's rows into: sized for the pixels, and for a program that reads the rows
// as they come also for the count of finished rows after them (DecodeReply.h);
// that program told of the size before any row; mapped in one go. Unmapped when
// it goes; the memory itself stays the program's, and only ever grows (PhotoMemory.h).

#include <cstddef>
#include <cstdint>

#include "imageio/DirectDecode.h"

namespace kelvaro {

class SharedRows {
public:
    SharedRows() = default;
    ~SharedRows();
    SharedRows(const SharedRows&) = delete;
    SharedRows& operator=(const SharedRows&) = delete;

    // `sized` gives Pitch and Height. `ahead`, when given, is told of the size once
    // the memory has it, and `told` set. False when the memory cannot be sized or mapped.
    bool Open(int sharedMemory, const DirectDecode& sized, const RowsAhead* ahead, bool& told);

    std::uint8_t* Bits() const { return Bytes; }
    // The first `rows` rows hold their final bytes: handed over to a program
    // reading them as they come (nothing without one).
    void Arrived(std::uint32_t rows) const;

private:
    std::uint8_t* Bytes = nullptr;
    std::size_t Size = 0;
    std::uint32_t* RowsArrived = nullptr;
};

}  // namespace kelvaro
