// Files made here with the saver, read back through the decode helper and, to keep the
// two sides honest, with FreeImage directly.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdlib>

#include "TestImages.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoLoader.h"

namespace kelvaro {
namespace {

using test::MakePattern24;
using test::MakePattern48;
using test::PatternPixel;
using test::ReadPixel;
using test::ScratchFolder;

// Colours constant over 16 x 16 blocks, which JPEG's colour subsampling keeps.
Bitmap MakeBlocks24(int width, int height) {
    // Only the allocation of MakePattern24 is used; every pixel is overwritten below, so its own
    // pattern never shows.
    Bitmap image = MakePattern24(width, height);
    const ImageBuffer pixels = image.Pixels();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Dividing by 16 gives every pixel of a block the same value: columns 0 to 15 of rows
            // 0 to 15 all take PatternPixel(0, 0), and column 16 starts PatternPixel(1, 0).
            const test::Rgb16 value = PatternPixel(column / 16, row / 16);
            std::uint8_t* pixel = pixels.Bits + row * pixels.Pitch + column * 3;
            // Blue, green, red is the byte order ReadPixel reads back for three-byte pixels, and
            // only each channel's high byte is kept.
            pixel[0] = static_cast<std::uint8_t>(value.blue >> 8);
            pixel[1] = static_cast<std::uint8_t>(value.green >> 8);
            pixel[2] = static_cast<std::uint8_t>(value.red >> 8);
        }
    }
    return image;
}

// Each case saves a fresh image, checks the file with FreeImage alone, then loads it through
// LoadPhoto and compares every pixel; upper and lower case extensions must both choose the format.
TEST(SaveLoadRoundTrip, KeepsSizeDepthRowOrderAndChannels) {
    const struct {
        const char* name;
        int bits;  // of the saved image, 24 or 48
        int flags;
        bool lossless;
    } cases[] = {
        {"photo.jpg", 24, JpegSaveFlags(100), false},   {"photo.JPEG", 24, JpegSaveFlags(90), false},
        {"photo.tif", 24, TiffSaveFlags(true), true},   {"photo.tiff", 24, TiffSaveFlags(false), true},
        {"photo16.tif", 48, TiffSaveFlags(true), true}, {"photo16.TIF", 48, TiffSaveFlags(false), true},
    };
    ScratchFolder folder;
    const int width = 37;  // odd, so rows carry padding
    const int height = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        // The JPEG cases get the block image, which survives JPEG within the tolerance below; all
        // 48-bit cases are lossless TIFF.
        Bitmap saved = c.bits == 48 ? MakePattern48(width, height)
                                    : (c.lossless ? MakePattern24(width, height) : MakeBlocks24(width, height));
        // Read before saving, so the check after the save can tell whether the caller's pixels
        // were left as they were.
        const test::Rgb16 topLeft = ReadPixel(saved, 0, 0);
        ASSERT_TRUE(SaveImage(saved, path, c.flags).Ok());
        EXPECT_EQ(ReadPixel(saved, 0, 0).green, topLeft.green) << "the caller's image must come back unturned";

        // FreeImage keeps the bottom row first, so the picture's top row is its last scanline.
        const Bitmap direct(FreeImage_Load(FreeImage_GetFileType(path.c_str()), path.c_str()));
        ASSERT_TRUE(direct);
        EXPECT_EQ(direct.BitsPerPixel(), c.bits);
        const BYTE* directTop = FreeImage_GetScanLine(direct.Handle(), height - 1);
        if (c.bits == 48) {
            // Red, green, blue words in that order, as FreeImage sees them too.
            EXPECT_EQ(reinterpret_cast<const FIRGB16*>(directTop)->red, topLeft.red);
            EXPECT_EQ(reinterpret_cast<const FIRGB16*>(directTop)->blue, topLeft.blue);
        } else {
            // For 24-bit files only the high byte is compared: JPEG may move it by up to 24
            // levels, and a lossless TIFF may not move it at all.
            EXPECT_NEAR(directTop[FI_RGBA_RED], topLeft.red >> 8, c.lossless ? 0 : 24);
            EXPECT_NEAR(directTop[FI_RGBA_BLUE], topLeft.blue >> 8, c.lossless ? 0 : 24);
        }

        const LoadedPhoto loaded = LoadPhoto(path);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error;
        EXPECT_EQ(loaded.Image.Width(), width);
        EXPECT_EQ(loaded.Image.Height(), height);
        EXPECT_EQ(loaded.Image.BitsPerPixel(), c.bits);
        // These plain files must come back at the saved depth, unconverted and with no warning.
        EXPECT_FALSE(loaded.Converted);
        EXPECT_TRUE(loaded.Warning.empty()) << loaded.Warning;
        // The JPEG tolerance of 24 levels scaled to 16-bit channels: 24 << 8 is 6144.
        const int tolerance = c.lossless ? 0 : 24 << 8;
        // ASSERT stops at the first wrong pixel, so a broken file reports one position instead of
        // thousands.
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const test::Rgb16 want = ReadPixel(saved, column, row);
                const test::Rgb16 got = ReadPixel(loaded.Image, column, row);
                ASSERT_NEAR(got.red, want.red, tolerance) << column << "," << row;
                ASSERT_NEAR(got.green, want.green, tolerance) << column << "," << row;
                ASSERT_NEAR(got.blue, want.blue, tolerance) << column << "," << row;
            }
        }
    }
}

long FileSize(const std::string& path) { return static_cast<long>(test::ReadBytes(path).size()); }

TEST(SaveFlags, FollowTheOutputName) {
    // Only the last extension counts, in any letter case: a.tif.jpg is a JPEG, and a JPEG's flags
    // are just the quality, whatever the compression switch says.
    EXPECT_EQ(SaveFlagsFor("/out/a.tif", 85, true), kTiffLzw);
    EXPECT_EQ(SaveFlagsFor("/out/a.TIFF", 85, false), kTiffNoCompression);
    EXPECT_EQ(SaveFlagsFor("/out/a.jpg", 85, true), 85);
    EXPECT_EQ(SaveFlagsFor("/out/a.tif.jpg", 85, true), 85);
}

TEST(SaveFlags, QualityAndCompressionReachTheFile) {
    ScratchFolder folder;
    Bitmap image = MakePattern24(120, 80);
    ASSERT_TRUE(SaveImage(image, folder.File("q50.jpg"), JpegSaveFlags(50)).Ok());
    ASSERT_TRUE(SaveImage(image, folder.File("q100.jpg"), JpegSaveFlags(100)).Ok());
    // The quality-50 file must be less than half the size of the quality-100 file, which shows the
    // flag reaches the encoder.
    EXPECT_LT(FileSize(folder.File("q50.jpg")) * 2, FileSize(folder.File("q100.jpg")));

    Bitmap flat = AllocateBitmap24(120, 80);  // compresses to almost nothing with LZW
    ASSERT_TRUE(SaveImage(flat, folder.File("lzw.tif"), TiffSaveFlags(true)).Ok());
    ASSERT_TRUE(SaveImage(flat, folder.File("none.tif"), TiffSaveFlags(false)).Ok());
    // LZW must bring the flat image under one byte per pixel, while the uncompressed file must
    // hold at least its three raw bytes per pixel.
    EXPECT_LT(FileSize(folder.File("lzw.tif")), 120 * 80);
    EXPECT_GE(FileSize(folder.File("none.tif")), 120 * 80 * 3);
}

TEST(SaveImage, RefusesWhatTheFormatCannotHold) {
    ScratchFolder folder;
    Bitmap sixteen = MakePattern48(8, 8);
    Bitmap eight = MakePattern24(8, 8);
    Bitmap none;
    const struct {
        const char* name;
        Bitmap* image;
        const char* because;
    } cases[] = {
        {"deep.jpg", &sixteen, "cannot hold 48-bit RGB"},
        {"photo.xyz", &eight, "extension names no image format"},
        {"noextension", &eight, "extension names no image format"},
        {"empty.jpg", &none, "no image to save"},
    };
    for (const auto& c : cases) {
        // JPEG flags are used for every case; the refusal must name both the reason and the full
        // path asked for.
        const Status status = SaveImage(*c.image, folder.File(c.name), JpegSaveFlags(90));
        EXPECT_NE(status.Error.find(c.because), std::string::npos) << status.Error;
        EXPECT_NE(status.Error.find(folder.File(c.name)), std::string::npos) << status.Error;
    }
    // No refused save may leave any file, temporary or final, in the folder.
    EXPECT_TRUE(folder.Listing().empty());
}

}  // namespace
}  // namespace kelvaro
