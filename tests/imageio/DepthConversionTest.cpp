// Every decoded depth becomes 24-bit blue-green-red or 48-bit red-green-blue, with its
// colours, or is refused with a reason.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstring>
#include <functional>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoLoader.h"
#include "imageio/RenderableDepth.h"

namespace kelvaro {
namespace {

using test::Rgb16;

// Pixel (1, 0) in FreeImage's own rows (the loader has not turned anything here).
Rgb16 SecondPixel(const Bitmap& image) {
    // Row 0 is FreeImage's first scan line, the bottom row of the picture. The second pixel starts
    // at word 1 for 48 bits and at byte 3 otherwise, which assumes 24 bits.
    const BYTE* line = FreeImage_GetScanLine(image.Handle(), 0);
    if (image.BitsPerPixel() == 48) {
        const auto* pixel = reinterpret_cast<const FIRGB16*>(line) + 1;
        return Rgb16{pixel->red, pixel->green, pixel->blue};
    }
    const BYTE* pixel = line + 3;
    // The FI_RGBA_ indexes give each channel's byte for the platform's order. The bytes are
    // widened into Rgb16, not scaled.
    return Rgb16{pixel[FI_RGBA_RED], pixel[FI_RGBA_GREEN], pixel[FI_RGBA_BLUE]};
}

Bitmap Palette(int bits) {
    Bitmap image(FreeImage_Allocate(4, 2, bits));
    RGBQUAD* palette = FreeImage_GetPalette(image.Handle());
    // sizeof(RGBQUAD) << bits is the byte size of a 2^bits-entry palette: 8 bytes for 1 bit, 64
    // for 4.
    std::memset(palette, 0, sizeof(RGBQUAD) << bits);
    // RGBQUAD holds blue first, so entry 1 reads as red 10, green 20, blue 30, the colour expected
    // at pixel (1, 0).
    palette[1] = RGBQUAD{30, 20, 10, 0};  // blue, green, red
    FreeImage_SetPixelIndex(image.Handle(), 1, 0, std::array<BYTE, 1>{1}.data());
    return image;
}

Bitmap Grey8() {
    Bitmap image(FreeImage_Allocate(4, 2, 8));
    RGBQUAD* palette = FreeImage_GetPalette(image.Handle());
    // An identity grey palette, so index 0x80 must come out as 0x80 in every channel.
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    FreeImage_GetScanLine(image.Handle(), 0)[1] = 0x80;
    return image;
}

Bitmap Rgba32() {
    Bitmap image(FreeImage_Allocate(4, 2, 32));
    BYTE* pixel = FreeImage_GetScanLine(image.Handle(), 0) + 4;
    pixel[FI_RGBA_RED] = 10;
    pixel[FI_RGBA_GREEN] = 20;
    pixel[FI_RGBA_BLUE] = 30;
    pixel[FI_RGBA_ALPHA] = 0;  // fully transparent: the colour still counts
    return image;
}

Bitmap Cmyk32() {
    Bitmap image = Rgba32();
    FreeImage_GetICCProfile(image.Handle())->flags |= FIICC_COLOR_IS_CMYK;
    BYTE* pixel = FreeImage_GetScanLine(image.Handle(), 0) + 4;
    const BYTE inks[4] = {0, 255, 255, 51};  // no cyan, full magenta and yellow, 20 % black: a dark red
    // The inks go in raw memory order C, M, Y, K, not through the FI_RGBA_ indexes. The expected
    // red is 255 x (1 - 51/255) = 204, and green and blue are 0 because magenta and yellow are
    // full.
    std::memcpy(pixel, inks, 4);
    return image;
}

Bitmap Typed(FREE_IMAGE_TYPE type, const std::function<void(BYTE*)>& setSecondPixel, bool cmyk = false) {
    Bitmap image(FreeImage_AllocateT(type, 4, 2));
    if (cmyk) FreeImage_GetICCProfile(image.Handle())->flags |= FIICC_COLOR_IS_CMYK;
    // Bytes per pixel come from the type, 2 for FIT_UINT16 and 8 for FIT_RGBA16, so the callback
    // gets the second pixel of row 0.
    const unsigned bytesPerPixel = FreeImage_GetBPP(image.Handle()) / 8;
    setSecondPixel(FreeImage_GetScanLine(image.Handle(), 0) + bytesPerPixel);
    return image;
}

void SetWords(BYTE* pixel, std::initializer_list<WORD> words) {
    // The words are copied in native byte order.
    std::memcpy(pixel, std::data(words), words.size() * sizeof(WORD));
}

TEST(MakeRenderable, ConvertsEveryDepthWithItsColoursOrRefuses) {
    const struct {
        const char* depth;
        std::function<Bitmap()> make;
        int bits;  // 0: refused
        Rgb16 second;
    } cases[] = {
        {"1-bit palette", [] { return Palette(1); }, 24, {10, 20, 30}},
        {"4-bit palette", [] { return Palette(4); }, 24, {10, 20, 30}},
        {"8-bit grey", Grey8, 24, {0x80, 0x80, 0x80}},
        {"24-bit RGB", [] { return test::MakePattern24(4, 2); }, 24, {}},
        {"32-bit RGBA", Rgba32, 24, {10, 20, 30}},
        {"32-bit CMYK", Cmyk32, 24, {204, 0, 0}},
        {"16-bit grey",
         [] { return Typed(FIT_UINT16, [](BYTE* p) { SetWords(p, {0x1234}); }); },
         48,
         {0x1234, 0x1234, 0x1234}},
        {"48-bit RGB", [] { return test::MakePattern48(4, 2); }, 48, {}},
        {"64-bit RGBA",
         [] { return Typed(FIT_RGBA16, [](BYTE* p) {
                  // An alpha of 0 must not blank the colour: the expected result keeps 1000, 2000
                  // and 3000.
                  SetWords(p, {1000, 2000, 3000, 0});
              }); },
         48,
         {1000, 2000, 3000}},
        {"64-bit CMYK",
         [] {
             return Typed(
                 FIT_RGBA16,
                 [](BYTE* p) {
                     // Read as CMYK, full cyan and yellow with no magenta or black leave only
                     // green, hence 0, 65535, 0.
                     SetWords(p, {65535, 0, 65535, 0});
                 },
                 true);
         },
         48,
         {0, 65535, 0}},
        {"32-bit floating-point grey", [] { return Typed(FIT_FLOAT, [](BYTE*) {}); }, 0, {}},
        {"96-bit floating-point RGB", [] { return Typed(FIT_RGBF, [](BYTE*) {}); }, 0, {}},
        {"128-bit floating-point RGBA", [] { return Typed(FIT_RGBAF, [](BYTE*) {}); }, 0, {}},
        {"64-bit double-precision grey", [] { return Typed(FIT_DOUBLE, [](BYTE*) {}); }, 0, {}},
        {"32-bit integer grey", [] { return Typed(FIT_UINT32, [](BYTE*) {}); }, 0, {}},
        {"16-bit signed grey", [] { return Typed(FIT_INT16, [](BYTE*) {}); }, 0, {}},
    };
    for (const auto& c : cases) {
        const RenderableDepth result = MakeRenderable(c.make());
        // DecodedDepth must name the input depth whether the image is converted or refused, and a
        // refusal must repeat that name.
        EXPECT_EQ(result.DecodedDepth, c.depth);
        if (c.bits == 0) {
            EXPECT_FALSE(result.Image) << c.depth;
            EXPECT_NE(result.Refusal.find(c.depth), std::string::npos) << result.Refusal;
            continue;
        }
        ASSERT_TRUE(result.Image) << c.depth << ": " << result.Refusal;
        EXPECT_EQ(result.Image.BitsPerPixel(), c.bits) << c.depth;
        // 24-bit and 48-bit images pass through unchanged, so Converted must be false for them and
        // their pixels are not compared. Every other depth must report Converted.
        const bool unchanged = std::string(c.depth) == "24-bit RGB" || std::string(c.depth) == "48-bit RGB";
        EXPECT_EQ(result.Converted, !unchanged) << c.depth;
        if (unchanged) continue;
        // Pixel (1, 0) is where each maker set its colour, so a match also shows that conversion
        // keeps the rows in place.
        const Rgb16 got = SecondPixel(result.Image);
        EXPECT_EQ(got.red, c.second.red) << c.depth;
        EXPECT_EQ(got.green, c.second.green) << c.depth;
        EXPECT_EQ(got.blue, c.second.blue) << c.depth;
    }
}

// The same conversions through files and the helper: what FreeImage writes, the loader
// reads back renderable, top row first.
TEST(LoadPhoto, ConvertsOddDepthFilesMadeHere) {
    test::ScratchFolder folder;
    const struct {
        const char* name;
        std::function<Bitmap()> make;
        int flags;
        int bits;
        const char* depth;
    } cases[] = {
        {"grey.tif", Grey8, TiffSaveFlags(true), 24, "8-bit grey"},
        {"grey.jpg", Grey8, JpegSaveFlags(100), 24, "8-bit grey"},
        {"palette.tif", [] { return Palette(4); }, TiffSaveFlags(false), 24, "4-bit palette"},
        {"rgba.tif", Rgba32, TiffSaveFlags(true), 24, "32-bit RGBA"},
        {"cmyk.tif", Cmyk32, TiffSaveFlags(true) | TIFF_CMYK, 24, "32-bit CMYK"},
        {"grey16.tif", [] { return Typed(FIT_UINT16, [](BYTE* p) { SetWords(p, {0x1234}); }); }, TiffSaveFlags(true),
         48, "16-bit grey"},
        {"float.tif", [] { return Typed(FIT_FLOAT, [](BYTE*) {}); }, TiffSaveFlags(false), 0,
         "32-bit floating-point grey"},
    };
    for (const auto& c : cases) {
        Bitmap image = c.make();
        const std::string path = folder.File(c.name);
        // Saved in FreeImage's own row order, so the pixel set on row 0 ends up at the bottom.
        ASSERT_TRUE(FreeImage_Save(FreeImage_GetFIFFromFilename(c.name), image.Handle(), path.c_str(), c.flags))
            << c.name;
        const LoadedPhoto photo = LoadPhoto(path);
        // A refused depth must name itself in the load error.
        if (c.bits == 0) {
            EXPECT_NE(photo.Error.find(c.depth), std::string::npos) << photo.Error;
            continue;
        }
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        EXPECT_EQ(photo.Image.BitsPerPixel(), c.bits) << c.name;
        EXPECT_EQ(photo.DecodedDepth, c.depth) << c.name;
        EXPECT_TRUE(photo.Converted) << c.name;
        // The same bitmap converted in memory gives the expected colour. It is read from its
        // bottom row, which is where the saved file also puts it.
        const RenderableDepth direct = MakeRenderable(std::move(image));
        const Rgb16 want = SecondPixel(direct.Image);
        const Rgb16 got = test::ReadPixel(photo.Image, 1, 1);  // the bottom row, counted from the top
        // For 24-bit results the read values are shifted down 8 bits to compare with SecondPixel's
        // bytes. At 48 bits both hold full words.
        const int shift = c.bits == 48 ? 0 : 8;
        // JPEG is lossy, so its channels may differ by up to 3; the TIFFs must match exactly.
        const int tolerance = std::string(c.name).ends_with(".jpg") ? 3 : 0;
        EXPECT_NEAR(got.red >> shift, want.red, tolerance) << c.name;
        EXPECT_NEAR(got.green >> shift, want.green, tolerance) << c.name;
        EXPECT_NEAR(got.blue >> shift, want.blue, tolerance) << c.name;
    }
}

}  // namespace
}  // namespace kelvaro
