/*
 * Tests that IsTiffName goes only by the extension of the last path component, in any letter case,
 * and that IsTiffFile goes by the file's contents. A TIFF renamed to .jpg must count as a TIFF, a
 * JPEG renamed to .tif must not, and neither must a file that does not exist.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/TiffName.h"

namespace kelvaro {
namespace {

TEST(IsTiffName, DecidesByTheFilesOwnExtension) {
    const struct {
        const char* name;
        bool tiff;
    } cases[] = {
        {"a.tif", true},
        {"a.TIFF", true},
        {"/photos/IMG_0001.Tif", true},
        {"/photos/a.jpg", false},
        {"/photos/a.jpeg", false},
        {"tif", false},
        {".tif", false},  // a hidden file without an extension
        {"", false},
        {"a.tif.jpg", false},
        {"a.tifxy", false},
        {"c.tiff.tif", true},  // an earlier ".tif" in the name does not matter
        {"/x.tif/photo.tif", true},
        {"old.tiffs/a.tif", true},
        {"scans.tiff/out.jpg", false},  // nor does a folder's name
        {"scans.tiff/out", false},
        {"/fotos/été.tif", true},
        {"/fotos/a.tif\xC3\xA9\xC3\xA9", false},
    };
    // EXPECT rather than ASSERT lets every case report under its own name, so one wrong answer
    // does not hide the rest.
    for (const auto& c : cases) EXPECT_EQ(IsTiffName(c.name), c.tiff) << c.name;
}

TEST(IsTiffFile, DecidesByTheFilesFirstBytes) {
    test::ScratchFolder folder;
    const std::string tiffNamedJpg = folder.File("really-a-tiff.jpg");
    const std::string jpgNamedTiff = folder.File("really-a-jpg.tif");
    Bitmap image = test::MakePattern24(16, 16);
    ASSERT_TRUE(SaveImage(image, folder.File("a.tif"), TiffSaveFlags(true)).Ok());
    ASSERT_TRUE(SaveImage(image, folder.File("a.jpg"), JpegSaveFlags(90)).Ok());
    // Renaming after saving makes each extension disagree with the contents, so only a check of
    // the first bytes can meet both expectations below.
    ASSERT_EQ(std::rename(folder.File("a.tif").c_str(), tiffNamedJpg.c_str()), 0);
    ASSERT_EQ(std::rename(folder.File("a.jpg").c_str(), jpgNamedTiff.c_str()), 0);
    EXPECT_TRUE(IsTiffFile(tiffNamedJpg));
    EXPECT_FALSE(IsTiffFile(jpgNamedTiff));
    EXPECT_FALSE(IsTiffFile(folder.File("missing.tif")));
}

}  // namespace
}  // namespace kelvaro
