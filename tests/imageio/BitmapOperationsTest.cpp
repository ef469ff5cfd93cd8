/*
 * Tests the Bitmap wrapper around a FreeImage handle and the functions that derive new bitmaps
 * from it. Each operation returns either a filled Bitmap or an empty one that converts to false;
 * several cases check that refusal for bad depths, factors or rectangles. ReadPixel reports
 * eight-bit channels shifted up by 8, so a flat 200 reads as 200 << 8. That makes 24-bit and
 * 48-bit readings directly comparable and explains the shifts and masks below.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <utility>

#include "TestImages.h"
#include "imageio/BitmapOperations.h"

namespace kelvaro {
namespace {

using test::MakePattern24;
using test::MakePattern48;
using test::PatternPixel;
using test::ReadPixel;

// Moving transfers the handle and empties the source; after Reset the bitmap reports null bits and
// zero width.
TEST(Bitmap, MovingHandsOverTheOneBitmap) {
    Bitmap first = MakePattern24(4, 3);
    FIBITMAP* handle = first.Handle();
    Bitmap second = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Handle(), handle);

    Bitmap third = MakePattern24(2, 2);
    third = std::move(second);  // the 2 x 2 image is released here, the 4 x 3 one lives on
    EXPECT_EQ(third.Handle(), handle);
    EXPECT_EQ(third.Width(), 4);
    third.Reset();
    EXPECT_FALSE(third);
    EXPECT_EQ(third.Pixels().Bits, nullptr);
    EXPECT_EQ(third.Width(), 0);
}

// Five 3-byte pixels take 15 bytes, padded to a pitch of 16.
TEST(Bitmap, DescribesItsPixelsForTheEngine) {
    const Bitmap image24 = MakePattern24(5, 3);
    const ImageBuffer pixels = image24.Pixels();
    EXPECT_EQ(pixels.Bits, FreeImage_GetBits(image24.Handle()));
    EXPECT_EQ(pixels.BytesPerPixel, 3);
    EXPECT_EQ(pixels.Pitch, 16);  // rows padded to whole 32-bit words
    EXPECT_EQ(pixels.Width, 5);
    EXPECT_EQ(pixels.Height, 3);
    EXPECT_EQ(MakePattern48(5, 3).Pixels().BytesPerPixel, 6);
}

// The clone owns separate pixels: flipping the original's first byte and then releasing the
// original leaves the copy's first pixel equal to the pattern.
TEST(BitmapOperations, CloneIsIndependent) {
    Bitmap original = MakePattern24(6, 4);
    Bitmap copy = CloneBitmap(original);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Pixels().Bits, original.Pixels().Bits);
    original.Pixels().Bits[0] ^= 0xFF;
    original.Reset();
    // An 8-bit channel reads back with its low byte zero, hence the mask on the pattern value.
    EXPECT_EQ(ReadPixel(copy, 0, 0).blue, PatternPixel(0, 0).blue & 0xFF00);
}

// Converting 24 to 48 bits and back must keep red, green and blue each in its own place.
TEST(BitmapOperations, ConversionsBetween24And48BitsKeepEachChannelInItsPlace) {
    const Bitmap image24 = MakePattern24(7, 5);
    const Bitmap image48 = ConvertTo48Bits(image24);
    ASSERT_TRUE(image48);
    EXPECT_EQ(image48.Pixels().BytesPerPixel, 6);
    const Bitmap back24 = ConvertTo24Bits(image48);
    ASSERT_TRUE(back24);
    EXPECT_EQ(back24.Pixels().BytesPerPixel, 3);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 7; ++column) {
            const test::Rgb16 eight = ReadPixel(image24, column, row);
            const test::Rgb16 sixteen = ReadPixel(image48, column, row);
            // FreeImage widens 8-bit v to v * 256 (so white becomes 65280, not 65535).
            EXPECT_EQ(sixteen.red, eight.red);
            EXPECT_EQ(sixteen.green, eight.green);
            EXPECT_EQ(sixteen.blue, eight.blue);
            EXPECT_EQ(ReadPixel(back24, column, row).red, eight.red);
            EXPECT_EQ(ReadPixel(back24, column, row).blue, eight.blue);
        }
    }
}

TEST(BitmapOperations, AllocatedImageIsBlack24Bits) {
    const Bitmap image = AllocateBitmap24(9, 4);
    ASSERT_TRUE(image);
    const ImageBuffer pixels = image.Pixels();
    EXPECT_EQ(pixels.BytesPerPixel, 3);
    // Pitch * Height covers the row padding, so every byte, padding included, must be zero.
    for (int i = 0; i < pixels.Pitch * pixels.Height; ++i) ASSERT_EQ(pixels.Bits[i], 0) << i;
    // A zero width gives an empty bitmap.
    EXPECT_FALSE(AllocateBitmap24(0, 4));
}

TEST(BitmapOperations, RescaleGivesTheAskedSizeAtEveryDepth) {
    Bitmap onebit(FreeImage_Allocate(40, 30, 1));  // below 8 bits it goes through grey
    // Cases span 24-bit, 48-bit and 1-bit sources; the 1-bit bitmap is moved into the array.
    const struct {
        const char* name;
        Bitmap image;
    } cases[] = {{"24-bit", MakePattern24(40, 30)}, {"48-bit", MakePattern48(40, 30)}, {"1-bit", std::move(onebit)}};
    for (const auto& c : cases) {
        const Bitmap smaller = RescaleBicubic(c.image, 17, 11);
        ASSERT_TRUE(smaller) << c.name;
        EXPECT_EQ(smaller.Width(), 17) << c.name;
        EXPECT_EQ(smaller.Height(), 11) << c.name;
    }
    // A flat colour stays that colour through the bicubic filter.
    Bitmap flat = AllocateBitmap24(20, 20);
    const ImageBuffer pixels = flat.Pixels();
    // Every byte, padding included, is set to 200.
    for (int i = 0; i < pixels.Pitch * pixels.Height; ++i) pixels.Bits[i] = 200;
    EXPECT_EQ(ReadPixel(RescaleBicubic(flat, 7, 9), 3, 4).green, 200 << 8);
}

// Every block's own pixels, the last row and column of blocks too (which a reduction
// that divided by the full block would darken), rounded to nearest.
TEST(BitmapOperations, ReductionAveragesEachBlockOverThePixelsItHas) {
    const struct {
        const char* name;
        Bitmap image;
        int factor;
        int shift;  // ReadPixel's units to the image's own
    } cases[] = {{"24-bit by 2", MakePattern24(7, 5), 2, 8},
                 {"24-bit by 3", MakePattern24(7, 5), 3, 8},
                 {"24-bit by 1", MakePattern24(4, 3), 1, 8},
                 {"48-bit by 4", MakePattern48(9, 6), 4, 0},
                 {"48-bit larger than the image", MakePattern48(3, 2), 8, 0}};
    for (const auto& c : cases) {
        const Bitmap reduced = ReduceByAveraging(c.image, c.factor);
        ASSERT_TRUE(reduced) << c.name;
        const int width = c.image.Width(), height = c.image.Height();
        // Sizes round up: 7 x 5 by 2 gives 4 x 3, by 3 gives 3 x 2, and 3 x 2 by 8 gives a single
        // block of six pixels.
        ASSERT_EQ(reduced.Width(), (width + c.factor - 1) / c.factor) << c.name;
        ASSERT_EQ(reduced.Height(), (height + c.factor - 1) / c.factor) << c.name;
        EXPECT_EQ(reduced.Pixels().BytesPerPixel, c.image.Pixels().BytesPerPixel) << c.name;
        for (int by = 0; by < reduced.Height(); ++by)
            for (int bx = 0; bx < reduced.Width(); ++bx) {
                unsigned red = 0, green = 0, blue = 0, count = 0;
                // The expected average sums only the pixels inside the image, and count records
                // how many there were.
                for (int y = by * c.factor; y < std::min(height, (by + 1) * c.factor); ++y)
                    for (int x = bx * c.factor; x < std::min(width, (bx + 1) * c.factor); ++x, ++count) {
                        const test::Rgb16 p = ReadPixel(c.image, x, y);
                        red += p.red >> c.shift;
                        green += p.green >> c.shift;
                        blue += p.blue >> c.shift;
                    }
                const test::Rgb16 got = ReadPixel(reduced, bx, by);
                // Rounds half up: a sum of 3 over 2 pixels gives (3 + 1) / 2 = 2.
                EXPECT_EQ(got.red >> c.shift, (red + count / 2) / count) << c.name << " " << bx << "," << by;
                EXPECT_EQ(got.green >> c.shift, (green + count / 2) / count) << c.name << " " << bx << "," << by;
                EXPECT_EQ(got.blue >> c.shift, (blue + count / 2) / count) << c.name << " " << bx << "," << by;
            }
    }
    // An 8-bit grey image, a zero factor and an empty bitmap are each refused.
    Bitmap grey(FreeImage_Allocate(8, 8, 8));
    EXPECT_FALSE(ReduceByAveraging(grey, 2));
    EXPECT_FALSE(ReduceByAveraging(MakePattern24(8, 8), 0));
    EXPECT_FALSE(ReduceByAveraging(Bitmap(), 2));
}

// CropRect gives Left, Top, Right, Bottom, with Right and Bottom excluded. Zero width or height, a
// negative edge, or an edge past 10 x 8 gives an empty result.
TEST(BitmapOperations, CropKeepsTheRowsCountedFromTheTop) {
    const Bitmap image = MakePattern24(10, 8);
    const struct {
        CropRect rect;
        bool valid;
    } cases[] = {
        {{0, 0, 10, 8}, true},  {{2, 1, 7, 4}, true},   {{0, 7, 1, 8}, true},   {{3, 0, 3, 8}, false},
        {{0, 5, 10, 5}, false}, {{-1, 0, 4, 4}, false}, {{0, 0, 11, 8}, false}, {{0, 0, 10, 9}, false},
    };
    for (const auto& c : cases) {
        const Bitmap part = CropBitmap(image, c.rect);
        ASSERT_EQ(static_cast<bool>(part), c.valid) << c.rect.Left << "," << c.rect.Top;
        if (!c.valid) continue;
        ASSERT_EQ(part.Width(), c.rect.Right - c.rect.Left);
        ASSERT_EQ(part.Height(), c.rect.Bottom - c.rect.Top);
        for (int row = 0; row < part.Height(); ++row) {
            for (int column = 0; column < part.Width(); ++column) {
                // Row 0 of the part must be image row Top, as ReadPixel counts rows.
                ASSERT_EQ(ReadPixel(part, column, row).green,
                          ReadPixel(image, c.rect.Left + column, c.rect.Top + row).green);
                ASSERT_EQ(ReadPixel(part, column, row).red,
                          ReadPixel(image, c.rect.Left + column, c.rect.Top + row).red);
            }
        }
    }
}

// After the flip, row r holds what pattern row 4 - r held; an empty bitmap gives false.
TEST(BitmapOperations, FlipVerticalSwapsTopAndBottomRows) {
    Bitmap image = MakePattern48(3, 5);
    ASSERT_TRUE(FlipVertical(image));
    for (int row = 0; row < 5; ++row) EXPECT_EQ(ReadPixel(image, 1, row).green, PatternPixel(1, 4 - row).green);
    Bitmap none;
    EXPECT_FALSE(FlipVertical(none));
}

}  // namespace
}  // namespace kelvaro
