#include <gtest/gtest.h>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/TiffLayout.h"

namespace kelvaro {
namespace {

TEST(IsTiledTiff, StripedFilesAndNonTiffsAreNotTiled) {
    test::ScratchFolder folder;
    Bitmap image = test::MakePattern24(8, 8);
    ASSERT_TRUE(SaveImage(image, folder.File("striped.tif"), TiffSaveFlags(true)).ok());
    ASSERT_TRUE(SaveImage(image, folder.File("photo.jpg"), JpegSaveFlags(90)).ok());
    test::WriteBytes(folder.File("empty.tif"), {});
    // A header pointing its directory far past the end of the file.
    test::WriteBytes(folder.File("damaged.tif"), {'I', 'I', 42, 0, '\xFF', '\xFF', '\xFF', '\x7F'});
    for (const char* name : {"striped.tif", "photo.jpg", "empty.tif", "damaged.tif", "missing.tif"}) {
        EXPECT_FALSE(IsTiledTiff(folder.File(name))) << name;
    }
}

}  // namespace
}  // namespace kelvaro
