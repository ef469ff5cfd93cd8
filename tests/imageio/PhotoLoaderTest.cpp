// Loading never crashes or hangs the program: every bad file comes back as an error that
// names it, and the helper process leaves nothing behind.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <FreeImage.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>

#include "TestImages.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoDecoder.h"
#include "imageio/PhotoLoader.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

// Encodes a 24-bit test pattern through SaveImage at quality 90 to a scratch file, reads the bytes
// back and deletes the file, so callers get an in-memory JPG to alter. Any extraFlags are ORed
// into the save flags; JPEG_PROGRESSIVE, for example, gives a progressive frame. Every call uses
// the same file name, so calls must not overlap.
std::vector<char> JpegBytes(int width, int height, const ScratchFolder& folder, int extraFlags = 0) {
    Bitmap image = test::MakePattern24(width, height);
    const std::string path = folder.File("source-for-bytes.jpg");
    EXPECT_TRUE(SaveImage(image, path, JpegSaveFlags(90) | extraFlags).Ok());
    std::vector<char> bytes = test::ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

// A real JPG whose frame header claims another size: the decoder believes the header.
std::vector<char> WithDeclaredSize(std::vector<char> jpeg, int width, int height) {
    // The loop stops eight bytes short of the end so that reading up to i + 8 stays inside the
    // vector. It looks for 0xFF followed by 0xC0 (a baseline frame) or 0xC2 (a progressive frame).
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            // After the marker come a two-byte length and a one-byte precision, so the big-endian
            // height sits at i+5..i+6 and the width at i+7..i+8. For example, 65000 is written as
            // the bytes FD E8.
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            // Only the first frame header found is changed.
            return jpeg;
        }
    }
    // With no frame header the test fails, but the bytes come back unchanged so the caller can go
    // on.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// A TIFF written by FreeImage (little-endian) whose directory claims another size.
std::vector<char> TiffWithDeclaredSize(std::vector<char> tiff, std::uint32_t width, std::uint32_t height) {
    // Reads `bytes` bytes as a little-endian number, building it from the highest byte down. For
    // example, 08 00 00 00 at offset 4 gives 8.
    const auto number = [&tiff](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(tiff[at + i]);
        return value;
    };
    // Writes the lowest byte first, to match the file's little-endian order.
    const auto put = [&tiff](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) tiff[at + i] = static_cast<char>(value >> (8 * i));
    };
    // Offset 4 of a TIFF header holds the offset of the first directory.
    const std::size_t directory = number(4, 4);
    // A directory starts with a two-byte entry count, and each entry after it takes 12 bytes.
    for (std::uint32_t i = 0; i < number(directory, 2); ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        const std::uint32_t tag = number(entry, 2);
        // Tag 256 is the image width and tag 257 the image length.
        if (tag != 256 && tag != 257) continue;
        // The type becomes LONG so that values above 65535, such as 100000, fit in the four-byte
        // value field at entry + 8.
        put(entry + 2, 4, 2);  // LONG
        put(entry + 8, tag == 256 ? width : height, 4);
    }
    return tiff;
}

// A little-endian 8-bit grey TIFF whose directory declares this layout, followed by
// `dataBytes` zero bytes of pixel data.
struct DeclaredTiff {
    std::uint32_t width = 0, height = 0;
    // A nonzero tileWidth makes MakeTiff write tile tags instead of strip tags.
    std::uint32_t tileWidth = 0, tileLength = 0;  // 0: strips
    std::uint32_t rowsPerStrip = 0;
    std::uint16_t compression = 1;
    // This is the number of pixel bytes actually present. It is also written as the single strip
    // or tile byte count.
    std::size_t dataBytes = 0;
};

// Builds a one-directory TIFF: the header, then the tag entries sorted by tag, then dataBytes
// zeros starting at dataAt.
std::vector<char> MakeTiff(const DeclaredTiff& d) {
    // Tag 258 is bits per sample, 259 compression (1 means none, 5 means LZW), 262 photometric (1
    // is grey) and 277 samples per pixel.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> entries = {{256, d.width},       {257, d.height}, {258, 8},
                                                                    {259, d.compression}, {262, 1},        {277, 1}};
    const bool tiled = d.tileWidth != 0;
    // The data offset is the 8-byte header, plus the 2-byte count, plus 12 bytes per entry, plus
    // the 4-byte next-directory offset. Strips use 9 entries (8+2+108+4 = 122) and tiles use 10
    // (8+2+120+4 = 134).
    const std::uint32_t dataAt = 8 + 2 + 12 * (tiled ? 10 : 9) + 4;
    // Tag 324 holds the tile offsets and 273 the strip offsets; 278 is rows per strip, 325 and 279
    // are the byte counts, and 322 and 323 are the tile sides.
    entries.push_back({tiled ? 324 : 273, dataAt});
    if (!tiled) entries.push_back({278, d.rowsPerStrip});
    entries.push_back({tiled ? 325 : 279, static_cast<std::uint32_t>(d.dataBytes)});
    if (tiled) {
        entries.push_back({322, d.tileWidth});
        entries.push_back({323, d.tileLength});
    }
    // TIFF directories list tags in ascending order. The tags here are unique, so sorting the
    // pairs orders them by tag alone.
    std::sort(entries.begin(), entries.end());
    // "II" marks little-endian byte order, followed by 42 and a first-directory offset of 8, right
    // after the header.
    std::vector<char> bytes = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const auto& [tag, value] : entries) {
        // These four tags are written as SHORT (type 3) and all others as LONG (type 4), each with
        // a count of 1. In little-endian order a SHORT value fills the low two bytes of the
        // four-byte field.
        const bool shortValue = tag == 258 || tag == 259 || tag == 262 || tag == 277;
        put(tag, 2);
        put(shortValue ? 3 : 4, 2);
        put(1, 4);
        put(value, 4);
    }
    // A next-directory offset of 0 ends the chain. The vector's size is now exactly dataAt, so the
    // resize appends only the pixel zeros.
    put(0, 4);
    bytes.resize(dataAt + d.dataBytes, 0);
    return bytes;
}

// Counts the entries in /proc/self/fd. Whatever the iterator itself holds open is counted alike on
// each call, so before and after counts can be compared.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Counts the mappings in /proc/self/maps whose line contains "kelvaro-photo". The test below
// expects one for each live loaded bitmap.
int SharedPhotoMappings() {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) count += line.find("kelvaro-photo") != std::string::npos;
    return count;
}

// waitpid with -1 and WNOHANG fails with ECHILD only when the process has no children at all. A
// child still running would return 0, and one that ended but was not collected would return its
// pid.
bool NoChildProcessLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(LoadPhoto, BadFilesComeBackAsErrorsNamingTheFile) {
    ScratchFolder folder;
    const std::vector<char> jpeg = JpegBytes(64, 48, folder);
    Bitmap tiffImage = test::MakePattern24(64, 48);
    ASSERT_TRUE(SaveImage(tiffImage, folder.File("whole.tif"), TiffSaveFlags(false)).Ok());
    const std::vector<char> tiff = test::ReadBytes(folder.File("whole.tif"));
    // A folder given a photo's name, for the "it is a folder" case below.
    std::filesystem::create_directory(folder.File("folder.jpg"));

    // The 65000-pixel sizes are over the memory limit. 32767 x 30000 and the TIFF layouts fit it,
    // but the file is far too short to hold that many pixels.
    const struct {
        const char* name;
        std::vector<char> bytes;
        const char* because;
    } cases[] = {
        {"empty.jpg", {}, "the file is empty"},
        {"header-only.jpg", std::vector<char>(jpeg.begin(), jpeg.begin() + 150), "decoder could not read it"},
        {"cut.tif", std::vector<char>(tiff.begin(), tiff.begin() + tiff.size() / 2), "decoder could not read it"},
        {"noise.jpg", std::vector<char>(5000, '\x5A'), "decoder could not read it"},
        {"notes.txt", {'h', 'e', 'l', 'l', 'o'}, "not in an image format"},
        {"bomb.jpg", WithDeclaredSize(jpeg, 65000, 65000), "declares 65000 x 65000 pixels"},
        {"bomb.tif", TiffWithDeclaredSize(tiff, 100000, 90000), "declares 100000 x 90000 pixels"},
        {"progressive-bomb.jpg", WithDeclaredSize(JpegBytes(64, 48, folder, JPEG_PROGRESSIVE), 65000, 60000),
         "declares 65000 x 60000 pixels"},
        // Sizes that fit the memory limit, in files that cannot hold them.
        {"frame-bomb.jpg", WithDeclaredSize(jpeg, 32767, 30000),
         "declares 32767 x 30000 pixels but the file holds only"},
        {"tile-bomb.tif", MakeTiff({1000, 1000, 65536, 65536, 0, 1, 300}),
         "declares 1000 x 1000 pixels but the file holds only"},
        {"strip-bomb.tif", MakeTiff({20000, 20000, 0, 0, 20000, 1, 300}), "but the file holds only"},
        {"lzw-strip-bomb.tif", MakeTiff({20000, 20000, 0, 0, 20000, 5, 300}), "but the file holds only"},
    };
    // Every case must fail with an empty image and an error that starts with the path and ": " and
    // contains the reason.
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        test::WriteBytes(path, c.bytes);
        const LoadedPhoto photo = LoadPhoto(path);
        EXPECT_FALSE(photo.Ok()) << c.name;
        EXPECT_EQ(photo.Image.Width(), 0);
        // rfind with a start position of 0 checks whether the string begins with the prefix.
        EXPECT_EQ(photo.Error.rfind(path + ": ", 0), 0u) << photo.Error;
        EXPECT_NE(photo.Error.find(c.because), std::string::npos) << photo.Error;
    }
    // These two names have no bytes to write: one file is never created and the other is the
    // folder.
    for (const auto& [name, because] :
         {std::pair{"missing.jpg", "No such file or directory"}, std::pair{"folder.jpg", "it is a folder"}}) {
        const LoadedPhoto photo = LoadPhoto(folder.File(name));
        EXPECT_NE(photo.Error.find(because), std::string::npos) << photo.Error;
    }
    EXPECT_TRUE(NoChildProcessLeft());
}

TEST(LoadPhoto, MemoryLimitIsCheckedBeforeDecoding) {
    ScratchFolder folder;
    const std::string path = folder.File("photo.jpg");
    test::WriteBytes(path, JpegBytes(100, 80, folder));

    LoadOptions tight;
    // 100 * 80 * 3 = 24000 bytes, exactly the 24-bit pixels and nothing more.
    tight.MemoryLimitBytes = 100 * 80 * 3;  // the decoded pixels alone, nothing for the copy
    const LoadedPhoto refused = LoadPhoto(path, tight);
    EXPECT_NE(refused.Error.find("more than the limit"), std::string::npos) << refused.Error;

    LoadOptions enough;
    // A limit of exactly what DecodingMemoryNeed gives for this size must be enough.
    enough.MemoryLimitBytes = DecodingMemoryNeed(100, 80, 24, 24);
    EXPECT_TRUE(LoadPhoto(path, enough).Ok());
}

// Buffers the decoder sets up besides the picture count against the limit as well.
TEST(LoadPhoto, TileAndStripBuffersCountAgainstTheMemoryLimit) {
    ScratchFolder folder;
    LoadOptions options;
    // An 8192 x 8192 tile of 8-bit grey needs 67,108,864 bytes, which is over this limit, while
    // the 1000 x 1000 picture needs only 1,000,000.
    options.MemoryLimitBytes = 50'000'000;
    const struct {
        const char* name;
        DeclaredTiff layout;
        const char* because;
    } cases[] = {
        {"big-tiles.tif", {1000, 1000, 8192, 8192, 0, 5, 100000}, "with its tiles of 8192 x 8192 pixels"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        test::WriteBytes(path, MakeTiff(c.layout));
        const LoadedPhoto photo = LoadPhoto(path, options);
        EXPECT_NE(photo.Error.find(c.because), std::string::npos) << photo.Error;
    }
}

TEST(LoadPhoto, AFileCutShortStillLoadsWithTheDecodersWarning) {
    ScratchFolder folder;
    const std::vector<char> jpeg = JpegBytes(200, 160, folder);
    const std::string path = folder.File("cut.jpg");
    // Two thirds of the file are kept. About 53 of the 160 rows are lost, and the bounds of 20 and
    // 80 leave room around that.
    test::WriteBytes(path, std::vector<char>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3));
    const LoadedPhoto photo = LoadPhoto(path);
    ASSERT_TRUE(photo.Ok()) << photo.Error;
    EXPECT_EQ(photo.Image.Width(), 200);
    EXPECT_NE(photo.Warning.find("Premature end of JPEG file"), std::string::npos) << photo.Warning;
    EXPECT_GT(photo.MissingRows, 20) << "the bottom third was never decoded";
    EXPECT_LT(photo.MissingRows, 80);
}

TEST(LoadPhoto, HelperThatHangsCrashesOrSaysNothingBecomesTheError) {
    ScratchFolder folder;
    LoadOptions options;
    // Each case writes a one-byte file and expects the outcome its name describes. The 300 ms
    // limit keeps the stall case short.
    options.HelperPath = KELVARO_MISBEHAVING_HELPER;
    options.TimeLimit = std::chrono::milliseconds(300);
    // A crash is the file's doing and comes again; a stall or a silent end may not.
    const struct {
        const char* name;
        const char* because;
        bool fileRefused;
    } cases[] = {
        {"stall.jpg", "took longer than", false},
        {"crash.jpg", "the decoder crashed on this file", true},
        {"silent.jpg", "stopped without an answer", false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        test::WriteBytes(path, {'x'});
        const LoadedPhoto photo = LoadPhoto(path, options);
        EXPECT_FALSE(photo.Ok());
        EXPECT_NE(photo.Error.find(c.because), std::string::npos) << photo.Error;
        EXPECT_EQ(photo.FileRefused, c.fileRefused) << c.name;
    }
    EXPECT_TRUE(NoChildProcessLeft());

    // A helper that cannot start is not the file's fault, so FileRefused stays false.
    options.HelperPath = folder.File("no-such-helper");
    const LoadedPhoto unstarted = LoadPhoto(folder.File("crash.jpg"), options);
    EXPECT_NE(unstarted.Error.find("cannot start"), std::string::npos);
    EXPECT_FALSE(unstarted.FileRefused);
}

// What another try would refuse again: the name, the file, or the decoder's verdict on it.
TEST(LoadPhoto, AFileThatCannotBeAPhotoIsRefusedForGood) {
    ScratchFolder folder;
    test::WriteBytes(folder.File("empty.jpg"), {});
    test::WriteBytes(folder.File("text.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'});
    std::filesystem::create_directory(folder.File("folder.jpg"));
    // missing.jpg is never written.
    for (const char* name : {"missing.jpg", "empty.jpg", "text.jpg", "folder.jpg"}) {
        const LoadedPhoto photo = LoadPhoto(folder.File(name));
        EXPECT_FALSE(photo.Ok()) << name;
        EXPECT_TRUE(photo.FileRefused) << name << ": " << photo.Error;
    }
}

TEST(LoadPhoto, PixelsLiveInSharedMemoryOwnedByTheBitmap) {
    ScratchFolder folder;
    const std::string path = folder.File("photo.tif");
    Bitmap saved = test::MakePattern24(31, 17);
    ASSERT_TRUE(SaveImage(saved, path, TiffSaveFlags(true)).Ok());

    const int descriptorsBefore = OpenDescriptors();
    const int mappingsBefore = SharedPhotoMappings();
    for (int i = 0; i < 20; ++i) {
        LoadedPhoto photo = LoadPhoto(path);
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        // A live loaded photo adds exactly one shared mapping.
        EXPECT_EQ(SharedPhotoMappings(), mappingsBefore + 1);
        Bitmap kept = std::move(photo.Image);
        const Bitmap copy = CloneBitmap(kept);
        kept.Reset();  // unmaps; the clone has pixels of its own
        EXPECT_EQ(SharedPhotoMappings(), mappingsBefore);
        // (30, 16) is the last pixel of the 31 x 17 image.
        EXPECT_EQ(test::ReadPixel(copy, 30, 16).green, test::ReadPixel(saved, 30, 16).green);
        // A failed load in every round must not leave a descriptor or a child behind either.
        EXPECT_FALSE(LoadPhoto(folder.File("missing.tif")).Ok());
    }
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_TRUE(NoChildProcessLeft());
}

// A first look: a JPG decoded at a fraction of its size, the smallest at least as long as
// asked, its pixels what the photo's blocks average to; the photo's own size with it.
TEST(LoadPhoto, AScaledJpgIsTheAverageOfThePhotosBlocksAndNamesItsSize) {
    ScratchFolder folder;
    const int width = 301, height = 203;  // sides no scale divides
    Bitmap smooth = AllocateBitmap24(width, height);
    const ImageBuffer pixels = smooth.Pixels();
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t* p = pixels.Bits + static_cast<std::ptrdiff_t>(r) * pixels.Pitch + 3 * c;
            // Channel 0 rises by one every two columns (up to 40 + 150 = 190) and channel 1 by one
            // per row (up to 30 + 202 = 232), so no value exceeds 255.
            p[0] = static_cast<std::uint8_t>(40 + c / 2), p[1] = static_cast<std::uint8_t>(30 + r), p[2] = 128;
        }
    const std::string jpg = folder.File("photo.jpg"), tif = folder.File("photo.tif");
    ASSERT_TRUE(SaveImage(smooth, jpg, JpegSaveFlags(95)).Ok());
    ASSERT_TRUE(SaveImage(smooth, tif, TiffSaveFlags(true)).Ok());
    const LoadedPhoto whole = LoadPhoto(jpg);
    ASSERT_TRUE(whole.Ok()) << whole.Error;
    // A full-size load reports FullWidth as 0.
    EXPECT_EQ(whole.FullWidth, 0);

    const struct {
        std::uint32_t longSide;
        int scale;
    } cases[] = {{64, 4}, {38, 8}, {39, 4}, {151, 2}, {152, 1}, {5000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longSide);
        LoadOptions options;
        options.ScaledLongSide = c.longSide;
        const LoadedPhoto small = LoadPhoto(jpg, options);
        ASSERT_TRUE(small.Ok()) << small.Error;
        EXPECT_EQ(small.FullWidth, width);
        EXPECT_EQ(small.FullHeight, height);
        // Rounding up: (301 + 3) / 4 = 76 and (203 + 3) / 4 = 51.
        ASSERT_EQ(small.Image.Width(), (width + c.scale - 1) / c.scale);
        ASSERT_EQ(small.Image.Height(), (height + c.scale - 1) / c.scale);
        // The last row and column are skipped because their blocks reach past the photo's edge.
        // For example, at scale 8 column 37 would cover x = 296..303 of a 301-wide image.
        for (int y = 0; y + 1 < small.Image.Height(); y += 5)
            for (int x = 0; x + 1 < small.Image.Width(); x += 7) {
                int sum = 0;
                for (int dy = 0; dy < c.scale; ++dy)
                    for (int dx = 0; dx < c.scale; ++dx)
                        sum += test::ReadPixel(whole.Image, x * c.scale + dx, y * c.scale + dy).green >> 8;
                EXPECT_NEAR(test::ReadPixel(small.Image, x, y).green >> 8, sum / (c.scale * c.scale), 3)
                    << x << "," << y;
            }
    }
    // Other files are left to the full load, without a verdict on them.
    LoadOptions options;
    // A TIFF asked for at a scaled size must fail without being refused, so a full load can still
    // be tried.
    options.ScaledLongSide = 64;
    const LoadedPhoto notJpg = LoadPhoto(tif, options);
    EXPECT_FALSE(notJpg.Ok());
    EXPECT_FALSE(notJpg.FileRefused) << notJpg.Error;
    EXPECT_TRUE(NoChildProcessLeft());
}

}  // namespace
}  // namespace kelvaro
