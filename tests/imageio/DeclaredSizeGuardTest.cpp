// The guard reads a file as its decoder will, so a header the decoder believes is never
// one the guard skipped: stray bytes and many segments before a JPEG's frame, TIFF fields
// of other integer types or given twice, and compressions without an expansion bound.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestImages.h"
#include "imageio/DeclaredSizeGuard.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoLoader.h"

namespace kelvaro {
namespace {

// 2^30, that is 1,073,741,824, passed to the guard as its limit in every case below.
constexpr std::uint64_t kLimit = std::uint64_t{1} << 30;

// A small real JPG whose frame header is moved behind `before` and claims 60000 x 60000.
std::vector<char> HugeJpegAfter(const std::vector<char>& before, const test::ScratchFolder& folder) {
    Bitmap image = test::MakePattern24(64, 48);
    EXPECT_TRUE(SaveImage(image, folder.File("small.jpg"), JpegSaveFlags(90)).Ok());
    std::vector<char> jpeg = test::ReadBytes(folder.File("small.jpg"));
    // The search starts at 2, past the start-of-image marker. It runs only while i + 8 is inside
    // the file, so the four size bytes after an FF C0 can be written. Only the first FF C0 found
    // is changed.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
            // After the baseline frame marker come a two-byte length and a precision byte, then
            // the height at i + 5 and the width at i + 7, both big-endian: 0xEA 0x60 is 234 x 256
            // + 96 = 60000.
            jpeg[i + 5] = jpeg[i + 7] = static_cast<char>(0xEA);  // 60000
            jpeg[i + 6] = jpeg[i + 8] = static_cast<char>(0x60);
            // Inserting at i places `before` between the preceding segment and the frame marker,
            // so the guard has to step past it to reach the size.
            jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(i), before.begin(), before.end());
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::vector<char> Comments(int count) {
    std::vector<char> bytes;
    // Each comment segment is five bytes: the FF FE marker, a length of 3 that counts its own two
    // bytes, and one byte of text. 100001 of them make 500005 bytes.
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), {'\xFF', '\xFE', '\x00', '\x03', 'x'});
    return bytes;
}

// A little-endian TIFF of one uncompressed strip: its entries as given (tag, type, value),
// written in that order, the directory first.
struct Entry {
    std::uint16_t tag, type;
    // Each entry is written with a count of 1 and `value` in the four-byte value field,
    // little-endian, so a SHORT or SSHORT value sits in its first two bytes.
    std::uint32_t value;
};

std::vector<char> Tiff(const std::vector<Entry>& entries, std::size_t dataBytes = 400) {
    std::vector<char> bytes = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&bytes](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // The count is two more than given, for the strip offset and byte count entries appended after
    // them.
    put(entries.size() + 2, 2);
    // Header 8, count 2, 12 bytes per entry and a 4-byte next-directory offset. With six given
    // entries this is 8 + 2 + 8 x 12 + 4 = 110.
    const std::uint32_t dataAt = static_cast<std::uint32_t>(8 + 2 + (entries.size() + 2) * 12 + 4);
    for (const Entry& e : entries) {
        // Entries are written unsorted, in the order given, which is what lets a tag appear twice
        // in the cases below.
        put(e.tag, 2), put(e.type, 2), put(1, 4), put(e.value, 4);
    }
    put(273, 2), put(4, 2), put(1, 4), put(dataAt, 4);                                 // StripOffsets
    put(279, 2), put(4, 2), put(1, 4), put(static_cast<std::uint32_t>(dataBytes), 4);  // StripByteCounts
    // A next-directory offset of 0 leaves one directory. The strip data follows it as zero bytes.
    put(0, 4);
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
}

// Writes the bytes under `name` and returns the guard's refusal text, which is empty when the file
// passes.
std::string Guard(const std::string& name, const std::vector<char>& bytes, const test::ScratchFolder& folder) {
    test::WriteBytes(folder.File(name), bytes);
    return GuardDeclaredSize(folder.File(name), kLimit);
}

TEST(DeclaredSizeGuard, ReadsTheHeaderTheDecoderWillBelieve) {
    test::ScratchFolder folder;
    constexpr std::uint16_t kShort = 3, kLong = 4, kSignedShort = 8, kSignedLong = 9;
    // Tags 258, 259, 262 and 277 give 8 bits per sample, no compression, RGB and three samples.
    // `with` places them after the size entries it is given.
    const std::vector<Entry> rgb = {{258, kShort, 8}, {259, kShort, 1}, {262, kShort, 2}, {277, kShort, 3}};
    auto with = [&rgb](std::vector<Entry> front) {
        front.insert(front.end(), rgb.begin(), rgb.end());
        return front;
    };
    // Type 8 with 0xFFFF reads as -1 and must not be read as a size. Of two width and height
    // pairs, the first decides. LZMA is refused even at 100 x 100. 440 strip bytes for a 30000 x
    // 30000 one-bit picture are refused.
    const struct {
        const char* name;
        std::vector<char> bytes;
        const char* refusal;  // nullptr: passes
    } cases[] = {
        {"stray-byte.jpg", HugeJpegAfter({'\x00'}, folder), "60000 x 60000"},
        {"garbage-and-fill.jpg", HugeJpegAfter({'a', 'b', '\xFF', '\x00', '\xFF'}, folder), "60000 x 60000"},
        {"many-comments.jpg", HugeJpegAfter(Comments(100001), folder), "60000 x 60000"},
        {"no-frame.jpg", std::vector<char>{'\xFF', '\xD8', '\xFF', '\xFE', '\x00', '\x03', 'x'}, "could not read it"},
        {"width-slong.tif", Tiff(with({{256, kSignedLong, 60000}, {257, kSignedLong, 60000}})), "60000 x 60000"},
        {"width-sshort.tif", Tiff(with({{256, kSignedShort, 30000}, {257, kSignedShort, 30000}})), "30000 x 30000"},
        {"negative-width.tif", Tiff(with({{256, kSignedShort, 0xFFFF}, {257, kShort, 10}})), "could not read it"},
        {"first-of-two-is-huge.tif",
         Tiff(with({{256, kLong, 60000}, {257, kLong, 60000}, {256, kLong, 10}, {257, kLong, 10}})), "60000 x 60000"},
        {"first-of-two-is-small.tif",
         Tiff(with({{256, kLong, 10}, {257, kLong, 10}, {256, kLong, 60000}, {257, kLong, 60000}})), nullptr},
        {"zstd.tif",
         Tiff({{256, kLong, 20000},
               {257, kLong, 20000},
               {258, kShort, 8},
               {259, kShort, 50000},
               {262, kShort, 2},
               {277, kShort, 3}}),
         "ZSTD"},
        {"lzma.tif",
         Tiff({{256, kLong, 100},
               {257, kLong, 100},
               {258, kShort, 8},
               {259, kShort, 34925},
               {262, kShort, 2},
               {277, kShort, 3}}),
         "LZMA"},
        {"g4-too-short.tif",
         Tiff({{256, kLong, 30000},
               {257, kLong, 30000},
               {258, kShort, 1},
               {259, kShort, 4},
               {262, kShort, 0},
               {277, kShort, 1}},
              440),
         "too few"},
    };
    // A null refusal means the guard must return an empty string; otherwise its text must contain
    // the expected words.
    for (const auto& c : cases) {
        const std::string refusal = Guard(c.name, c.bytes, folder);
        if (c.refusal == nullptr)
            EXPECT_EQ(refusal, "") << c.name;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": '" << refusal << "'";
    }
}

TEST(LoadPhoto, APixelLayoutTheDecoderHasNoBitmapForIsNamedAsSuch) {
    test::ScratchFolder folder;
    constexpr std::uint16_t kShort = 3, kLong = 4;
    // Signed 16-bit RGB, which FreeImage answers with "Memory allocation failed".
    const std::vector<char> bytes = Tiff({{256, kLong, 128},
                                          {257, kLong, 128},
                                          {258, kShort, 16},
                                          {259, kShort, 1},
                                          {262, kShort, 2},
                                          {277, kShort, 3},
                                          {339, kShort, 2}},
                                         128 * 128 * 6);
    // Tag 339 with value 2 marks the samples as signed. Three 16-bit samples make 6 bytes a pixel,
    // so 128 x 128 x 6 = 98304 strip bytes fill the picture.
    test::WriteBytes(folder.File("signed.tif"), bytes);
    const LoadedPhoto photo = LoadPhoto(folder.File("signed.tif"));
    EXPECT_FALSE(photo.Ok());
    EXPECT_NE(photo.Error.find("pixel layout"), std::string::npos) << photo.Error;
    EXPECT_EQ(photo.Error.find("Memory"), std::string::npos) << photo.Error;
}

}  // namespace
}  // namespace kelvaro
