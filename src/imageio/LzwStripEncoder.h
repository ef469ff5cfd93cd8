#pragma once
// TIFF's LZW for one strip (codes of 9 to 12 bits, most significant bit first,
// the width growing one code early as TIFF readers expect, a clear code when the
// table is full, the end code last), and the horizontal differencing that goes
// with it. Our own because libtiff's coder was half the time of a 16-bit save:
// photo noise fills the table every few kilobytes, and its lookups probe a table
// of 16-byte entries nearly half full. Ours is at most an eighth full, of 32-bit
// slots that each tell a hit, another string and a free slot apart in one load.
// For the same bytes in, the strips are the same bytes as libtiff's as long as
// libtiff's ratio check does not start its table early.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvaro {

class LzwStripEncoder {
public:
    LzwStripEncoder();

    // Encodes `size` bytes; the strip is `Bytes()` up to `Size()` afterwards.
    void Encode(const std::uint8_t* data, std::size_t size);
    const std::uint8_t* Bytes() const { return Out.data(); }
    std::size_t Size() const { return OutputSize; }

    // The most a strip of `size` bytes can become.
    static std::size_t WorstCase(std::size_t size);

private:
    static constexpr int SlotBits = 15;
    std::vector<std::uint32_t> Slots;  // hash of (prefix, byte) -> (prefix, byte), code
    std::vector<std::uint8_t> Out;
    std::size_t OutputSize = 0;
};

// TIFF's predictor 2 on packed RGB rows, in place: each sample becomes its
// difference from the same channel of the pixel before it (modulo 2^8 or 2^16).
void DifferenceRows(std::uint8_t* rows, int width, int count, std::size_t pitch, bool sixteenBit);

}  // namespace kelvaro
