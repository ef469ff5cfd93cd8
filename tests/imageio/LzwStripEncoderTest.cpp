// Our LZW strips read back by libtiff's decoder, and compared with libtiff's own
// coder where libtiff's ratio check leaves its table alone (inputs under 10000
// bytes, or photo noise, which fills the table before the check comes).

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "imageio/LzwStripEncoder.h"

namespace kelvaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A TIFF held in memory, for libtiff to write and read strips without files.
struct MemoryTiff {
    Bytes bytes;
    toff_t at = 0;

    static MemoryTiff& Of(thandle_t h) { return *static_cast<MemoryTiff*>(h); }
    static tmsize_t Read(thandle_t h, void* data, tmsize_t size) {
        MemoryTiff& m = Of(h);
        const toff_t count = std::min<toff_t>(static_cast<toff_t>(size), m.bytes.size() - std::min<toff_t>(m.at, m.bytes.size()));
        if (count > 0) std::memcpy(data, m.bytes.data() + m.at, count);
        m.at += count;
        return static_cast<tmsize_t>(count);
    }
    static tmsize_t Write(thandle_t h, void* data, tmsize_t size) {
        MemoryTiff& m = Of(h);
        if (m.at + size > m.bytes.size()) m.bytes.resize(m.at + size);
        std::memcpy(m.bytes.data() + m.at, data, static_cast<std::size_t>(size));
        m.at += size;
        return size;
    }
    static toff_t Seek(thandle_t h, toff_t offset, int whence) {
        MemoryTiff& m = Of(h);
        m.at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m.at + offset : m.bytes.size() + offset;
        return m.at;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t h) { return Of(h).bytes.size(); }
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}

    TIFF* Open(const char* mode) {
        at = 0;
        return TIFFClientOpen("memory", mode, this, Read, Write, Seek, Close, Size, Map, Unmap);
    }
};

// One strip of `size` bytes: a gray picture one row high, LZW without a predictor.
TIFF* StartStrip(MemoryTiff& memory, std::size_t size) {
    TIFF* tiff = memory.Open("w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(size));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1u);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    return tiff;
}

Bytes StripOf(MemoryTiff& memory) {
    TIFF* tiff = memory.Open("r");
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    Bytes strip;
    if (tiff && TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) && TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts))
        strip.assign(memory.bytes.begin() + static_cast<std::ptrdiff_t>(offsets[0]),
                     memory.bytes.begin() + static_cast<std::ptrdiff_t>(offsets[0] + counts[0]));
    if (tiff) TIFFClose(tiff);
    return strip;
}

Bytes LibtiffStrip(const Bytes& data) {
    MemoryTiff memory;
    TIFF* tiff = StartStrip(memory, data.size());
    Bytes copy = data;
    TIFFWriteEncodedStrip(tiff, 0, copy.data(), static_cast<tmsize_t>(copy.size()));
    TIFFWriteDirectory(tiff);
    TIFFCleanup(tiff);
    return StripOf(memory);
}

// What libtiff's decoder makes of our strip, and whether it complained.
Bytes DecodedByLibtiff(const LzwStripEncoder& ours, std::size_t size, bool& ok) {
    MemoryTiff memory;
    TIFF* tiff = StartStrip(memory, size);
    ok = TIFFWriteRawStrip(tiff, 0, const_cast<std::uint8_t*>(ours.Bytes()), static_cast<tmsize_t>(ours.Size())) ==
         static_cast<tmsize_t>(ours.Size());
    ok = ok && TIFFWriteDirectory(tiff);
    TIFFCleanup(tiff);
    tiff = memory.Open("r");
    Bytes decoded(size);
    ok = ok && tiff && TIFFReadEncodedStrip(tiff, 0, decoded.data(), static_cast<tmsize_t>(size)) == static_cast<tmsize_t>(size);
    if (tiff) TIFFClose(tiff);
    return decoded;
}

Bytes Noise(std::size_t size, unsigned seed, int levels = 256) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, levels - 1);
    Bytes b(size);
    for (auto& v : b) v = static_cast<std::uint8_t>(value(random));
    return b;
}

TEST(LzwStripEncoder, LibtiffReadsBackEveryLengthAcrossEveryWidthChange) {
    // Noise of 1 to 4400 bytes ends the strip at every code number up to a
    // full table, so the last code and the end code meet each width change.
    const Bytes noise = Noise(4400, 7);
    LzwStripEncoder encoder;
    for (std::size_t size = 1; size <= noise.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes data(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(size));
        encoder.Encode(data.data(), size);
        bool ok = false;
        ASSERT_EQ(DecodedByLibtiff(encoder, size, ok), data);
        ASSERT_TRUE(ok);
        ASSERT_EQ(Bytes(encoder.Bytes(), encoder.Bytes() + encoder.Size()), LibtiffStrip(data));
    }
}

TEST(LzwStripEncoder, LongStripsOfEveryKindAreLibtiffsOwnBytesOrReadBack) {
    struct Case {
        const char* name;
        Bytes data;
        bool sameAsLibtiff;  // false where libtiff's ratio check may start its table early
    };
    Bytes constant(300000, 200);
    Bytes ramp(300000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i / 7);
    const Case cases[] = {
        {"noise, a table every few kilobytes", Noise(1 << 20, 3), true},
        {"few levels, long strings", Noise(300000, 5, 4), false},
        {"one value, codes of every width", constant, true},
        {"a ramp", ramp, false},
        {"empty", {}, true},
    };
    LzwStripEncoder encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        encoder.Encode(c.data.data(), c.data.size());
        ASSERT_LE(encoder.Size(), LzwStripEncoder::WorstCase(c.data.size()));
        if (c.data.empty()) continue;
        bool ok = false;
        EXPECT_EQ(DecodedByLibtiff(encoder, c.data.size(), ok), c.data);
        EXPECT_TRUE(ok);
        if (c.sameAsLibtiff) {
            EXPECT_EQ(Bytes(encoder.Bytes(), encoder.Bytes() + encoder.Size()), LibtiffStrip(c.data));
        }
    }
}

TEST(LzwStripEncoder, DifferencingSubtractsTheSameChannelOfThePixelBefore) {
    // Two rows of three RGB pixels, 8-bit and 16-bit, with wrap-around.
    Bytes eight = {10, 20, 30, 5, 25, 30, 255, 0, 31, /**/ 1, 2, 3, 1, 2, 3, 0, 0, 0};
    DifferenceRows(eight.data(), 3, 2, 9, false);
    EXPECT_EQ(eight, (Bytes{10, 20, 30, 251, 5, 0, 250, 231, 1, /**/ 1, 2, 3, 0, 0, 0, 255, 254, 253}));

    std::vector<std::uint16_t> sixteen = {1000, 0, 65535, 999, 1, 0, 0, 0, 0, 7, 7, 7, 9, 5, 7, 0, 0, 0};
    DifferenceRows(reinterpret_cast<std::uint8_t*>(sixteen.data()), 2, 3, 12, true);
    EXPECT_EQ(sixteen,
              (std::vector<std::uint16_t>{1000, 0, 65535, 65535, 1, 1, 0, 0, 0, 7, 7, 7, 9, 5, 7, 65527, 65531, 65529}));
}

}  // namespace
}  // namespace kelvaro
