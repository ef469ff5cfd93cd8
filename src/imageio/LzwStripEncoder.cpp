#include "imageio/LzwStripEncoder.h"

#include <cstring>

namespace kelvaro {

namespace {

constexpr std::uint32_t ClearCode = 256;
constexpr std::uint32_t EndCode = 257;
constexpr std::uint32_t FirstCode = 258;
// The table is started again when the next code would be 4094: 12 bits hold
// 4095, and readers grow the width one code early.
constexpr std::uint32_t TableFull = 4094;
constexpr int FirstWidth = 9;
constexpr int LastWidth = 12;

// Codes go out most significant bit first, four bytes at a time.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* out) : Out(out) {}

    void Put(std::uint32_t code, int width) {
        Pending = (Pending << width) | code;
        Count += width;
        if (Count >= 32) {
            Count -= 32;
            const std::uint32_t word = __builtin_bswap32(static_cast<std::uint32_t>(Pending >> Count));
            std::memcpy(Out, &word, 4);
            Out += 4;
        }
    }

    std::uint8_t* Finish() {
        while (Count >= 8) {
            Count -= 8;
            *Out++ = static_cast<std::uint8_t>(Pending >> Count);
        }
        if (Count > 0) *Out++ = static_cast<std::uint8_t>(Pending << (8 - Count));
        Count = 0;
        return Out;
    }

private:
    std::uint8_t* Out;
    std::uint64_t Pending = 0;
    int Count = 0;
};

inline std::uint32_t SlotOf(std::uint32_t key, int bits) { return (key * 2654435761u) >> (32 - bits); }

}  // namespace

LzwStripEncoder::LzwStripEncoder() : Slots(std::size_t{1} << SlotBits, 0) {}

std::size_t LzwStripEncoder::WorstCase(std::size_t size) {
    // Every byte its own code, a clear code per table, the first clear, the last
    // code and the end code, all of the widest width, and a word of slack.
    const std::size_t codes = size + size / (TableFull - FirstCode) + 4;
    return codes * LastWidth / 8 + 8;
}

void LzwStripEncoder::Encode(const std::uint8_t* data, std::size_t size) {
    const std::size_t worst = WorstCase(size);
    if (Out.size() < worst) Out.resize(worst);
    BitWriter writer(Out.data());
    if (size == 0) {
        writer.Put(EndCode, FirstWidth);
        OutputSize = static_cast<std::size_t>(writer.Finish() - Out.data());
        return;
    }
    writer.Put(ClearCode, FirstWidth);

    // A slot is (prefix << 8 | byte) << 12 | code, or 0 when free: one load tells
    // a hit, a miss and a free slot apart.
    std::uint32_t* const slots = Slots.data();
    constexpr std::uint32_t mask = (1u << SlotBits) - 1;
    std::memset(slots, 0, Slots.size() * sizeof slots[0]);

    std::uint32_t prefix = data[0];
    std::uint32_t next = FirstCode;
    int width = FirstWidth;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint32_t key = prefix << 8 | data[i];
        std::uint32_t slot = SlotOf(key, SlotBits);
        std::uint32_t entry;
        bool found = false;
        while ((entry = slots[slot]) != 0) {
            if ((entry >> 12) == key) {
                found = true;
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (found) {
            prefix = entry & 0xFFF;
            continue;
        }
        writer.Put(prefix, width);
        slots[slot] = key << 12 | next;
        prefix = data[i];
        if (++next == TableFull) {
            writer.Put(ClearCode, width);
            next = FirstCode;
            width = FirstWidth;
            std::memset(slots, 0, Slots.size() * sizeof slots[0]);  // 128 KB per ~5 KB of noise: ~2 %
        } else if (next >= (1u << width)) {
            ++width;
        }
    }
    writer.Put(prefix, width);
    // The reader adds a code for that one too: if it is the table's last, a clear
    // code follows (as libtiff writes it); otherwise the end code may need a bit more.
    if (next + 1 == TableFull) {
        writer.Put(ClearCode, width);
        width = FirstWidth;
    } else if (next + 1 >= (1u << width)) {
        ++width;
    }
    writer.Put(EndCode, width);
    OutputSize = static_cast<std::size_t>(writer.Finish() - Out.data());
}

void DifferenceRows(std::uint8_t* rows, int width, int count, std::size_t pitch, bool sixteenBit) {
    for (int y = 0; y < count; ++y) {
        std::uint8_t* row = rows + pitch * static_cast<std::size_t>(y);
        if (sixteenBit) {
            auto* p = reinterpret_cast<std::uint16_t*>(row);
            for (int i = 3 * width - 1; i >= 3; --i) p[i] = static_cast<std::uint16_t>(p[i] - p[i - 3]);
        } else {
            for (int i = 3 * width - 1; i >= 3; --i) row[i] = static_cast<std::uint8_t>(row[i] - row[i - 3]);
        }
    }
}

}  // namespace kelvaro
