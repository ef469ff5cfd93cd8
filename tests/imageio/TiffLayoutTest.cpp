/*
 * Checks that ReadTiffHeader reports the width, height, bits per sample and samples per pixel of
 * TIFFs saved from the test pattern, and that IsTiledTiff says none of them is tiled. A JPEG, an
 * empty file, a damaged header and a path that was never written must give no header and must not
 * count as tiled. Each test writes its files into its own ScratchFolder, which is removed with
 * everything in it when the test ends.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/TiffLayout.h"

namespace kelvaro {
namespace {

TEST(ReadTiffHeader, ReadsTheDeclaredSizeAndDepth) {
    test::ScratchFolder folder;
    Bitmap colour = test::MakePattern24(37, 23);
    Bitmap deep = test::MakePattern48(5, 70);
    // A grey copy of the colour pattern supplies the case with one sample per pixel at 8 bits, at
    // the same 37 x 23 size.
    Bitmap grey(FreeImage_ConvertToGreyscale(colour.Handle()));
    ASSERT_TRUE(SaveImage(colour, folder.File("colour.tif"), TiffSaveFlags(true)).Ok());
    ASSERT_TRUE(SaveImage(deep, folder.File("deep.tif"), TiffSaveFlags(false)).Ok());
    ASSERT_TRUE(SaveImage(grey, folder.File("grey.tif"), TiffSaveFlags(true)).Ok());
    // The expected header's last field is filled with false but never compared; tiling is checked
    // through IsTiledTiff instead.
    const struct {
        const char* name;
        TiffHeader header;
    } cases[] = {
        {"colour.tif", {37, 23, 8, 3, false}},
        {"deep.tif", {5, 70, 16, 3, false}},
        {"grey.tif", {37, 23, 8, 1, false}},
    };
    for (const auto& c : cases) {
        const std::optional<TiffHeader> header = ReadTiffHeader(folder.File(c.name));
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->Width, c.header.Width) << c.name;
        EXPECT_EQ(header->Height, c.header.Height) << c.name;
        EXPECT_EQ(header->BitsPerSample, c.header.BitsPerSample) << c.name;
        EXPECT_EQ(header->SamplesPerPixel, c.header.SamplesPerPixel) << c.name;
        EXPECT_FALSE(IsTiledTiff(folder.File(c.name))) << c.name;
    }
}

TEST(ReadTiffHeader, NonTiffsAndDamagedFilesGiveNothing) {
    test::ScratchFolder folder;
    Bitmap image = test::MakePattern24(8, 8);
    ASSERT_TRUE(SaveImage(image, folder.File("photo.jpg"), JpegSaveFlags(90)).Ok());
    test::WriteBytes(folder.File("empty.tif"), {});
    // A header pointing its directory far past the end of the file.
    test::WriteBytes(folder.File("damaged.tif"), {'I', 'I', 42, 0, '\xFF', '\xFF', '\xFF', '\x7F'});
    // missing.tif is never written, so this case covers a path with no file behind it.
    for (const char* name : {"photo.jpg", "empty.tif", "damaged.tif", "missing.tif"}) {
        EXPECT_FALSE(ReadTiffHeader(folder.File(name))) << name;
        EXPECT_FALSE(IsTiledTiff(folder.File(name))) << name;
    }
}

}  // namespace
}  // namespace kelvaro
