// A photo whose rows arrive as they are decoded: the same pixels and fields as a
// whole load once they are all there, and a helper that dies halfway ends the
// waiting instead of hanging it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <FreeImage.h>

#include "TestImages.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoStream.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

bool NoChildProcessLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

bool SamePixels(const ImageBuffer& a, const ImageBuffer& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.BytesPerPixel != b.BytesPerPixel) return false;
    for (int r = 0; r < a.Height; ++r)
        if (std::memcmp(a.Pixel(0, r), b.Pixel(0, r), static_cast<std::size_t>(a.Width) * a.BytesPerPixel) != 0)
            return false;
    return true;
}

TEST(PhotoStream, RowsThatArriveEndAsTheWholeLoadsPixels) {
    ScratchFolder folder;
    const std::string jpg = folder.File("photo.jpg");
    const std::string tif = folder.File("photo.tif");
    const std::string grey = folder.File("grey.tif");
    Bitmap jpgPattern = test::MakePattern24(301, 203);
    Bitmap tifPattern = ConvertTo48Bits(test::MakePattern24(31, 17));
    Bitmap greyPattern(FreeImage_ConvertToGreyscale(jpgPattern.Handle()));
    ASSERT_TRUE(SaveImage(jpgPattern, jpg, JpegSaveFlags(90)).Ok());
    ASSERT_TRUE(SaveImage(tifPattern, tif, TiffSaveFlags(true)).Ok());
    ASSERT_TRUE(SaveImage(greyPattern, grey, TiffSaveFlags(false)).Ok());
    // Its size is told before the strip cut short, and then FreeImage decodes it again
    // into the same memory.
    const std::string cut = folder.File("cut.tif");
    std::vector<char> lzw = test::DirectoryFirstLzwTiff(jpgPattern);
    lzw.resize(lzw.size() / 2);
    test::WriteBytes(cut, lzw);

    for (const std::string& path : {jpg, tif, grey, cut}) {
        const LoadedPhoto whole = LoadPhoto(path);
        ASSERT_TRUE(whole.Ok()) << whole.Error;
        PhotoStream stream(path, LoadOptions{});
        ASSERT_TRUE(stream.Photo().Ok()) << stream.Photo().Error;
        // Colour JPGs and plain RGB TIFFs come row by row; the rest, decoded by FreeImage, arrive whole.
        EXPECT_EQ(stream.Arriving(), path != grey) << path;
        const ImageBuffer pixels = stream.Photo().Image.Pixels();
        EXPECT_TRUE(stream.WaitFor(static_cast<std::uint32_t>(pixels.Height)));
        EXPECT_EQ(stream.Ready(), static_cast<std::uint32_t>(pixels.Height));
        const LoadedPhoto& finished = stream.Finish();
        EXPECT_TRUE(finished.Error.empty()) << finished.Error;
        EXPECT_FALSE(stream.Arriving());
        EXPECT_TRUE(SamePixels(finished.Image.Pixels(), whole.Image.Pixels())) << path;
        EXPECT_EQ(finished.DecodedDepth, whole.DecodedDepth);
        EXPECT_EQ(finished.Warning, whole.Warning);
    }
    EXPECT_TRUE(NoChildProcessLeft());
}

// Rows go over in blocks: a strip of one row, strips of a few, and a strip too large for
// a block, read a few rows at a time, each come out as FreeImage decodes them, with and
// without rows that arrive.
TEST(PhotoStream, StripsOfEverySizeComeOutAsFreeImageDecodesThem) {
    ScratchFolder folder;
    const Bitmap pattern = test::MakePattern24(1201, 1203);  // odd, so rows carry padding; 4.3 MB
    for (const int rowsPerStrip : {1, 7, 1203}) {
        SCOPED_TRACE(rowsPerStrip);
        const std::string path = folder.File("strips" + std::to_string(rowsPerStrip) + ".tif");
        test::WriteBytes(path, test::DirectoryFirstLzwTiff(pattern, rowsPerStrip));
        Bitmap reference(FreeImage_Load(FIF_TIFF, path.c_str()));
        ASSERT_TRUE(reference);
        FlipVertical(reference);  // FreeImage keeps the bottom row first
        const LoadedPhoto whole = LoadPhoto(path);
        ASSERT_TRUE(whole.Ok()) << whole.Error;
        EXPECT_TRUE(SamePixels(whole.Image.Pixels(), reference.Pixels()));
        PhotoStream stream(path, LoadOptions{});
        ASSERT_TRUE(stream.Arriving());
        EXPECT_TRUE(SamePixels(stream.Finish().Image.Pixels(), reference.Pixels()));
    }
}

// The time limit is the decoder's: a render that takes longer than it, after
// the helper has finished, still gets the photo.
TEST(PhotoStream, ARenderSlowerThanTheTimeLimitStillGetsThePhoto) {
    ScratchFolder folder;
    const std::string path = folder.File("photo.jpg");
    Bitmap pattern = test::MakePattern24(64, 48);
    ASSERT_TRUE(SaveImage(pattern, path, JpegSaveFlags(90)).Ok());
    LoadOptions options;
    options.TimeLimit = std::chrono::milliseconds(2000);
    PhotoStream stream(path, options);
    ASSERT_TRUE(stream.Photo().Ok()) << stream.Photo().Error;
    EXPECT_TRUE(stream.WaitFor(48));
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    const LoadedPhoto& finished = stream.Finish();
    EXPECT_TRUE(finished.Error.empty()) << finished.Error;
    EXPECT_TRUE(finished.Ok());
    EXPECT_TRUE(NoChildProcessLeft());
}

TEST(PhotoStream, AHelperDyingHalfwayEndsTheWaitWithTheCrash) {
    ScratchFolder folder;
    LoadOptions options;
    options.HelperPath = KELVARO_MISBEHAVING_HELPER;
    options.TimeLimit = std::chrono::milliseconds(5000);
    const std::string path = folder.File("halfway.jpg");
    test::WriteBytes(path, {'x'});
    {
        PhotoStream stream(path, options);
        ASSERT_TRUE(stream.Photo().Ok()) << stream.Photo().Error;
        ASSERT_TRUE(stream.Arriving());
        EXPECT_TRUE(stream.WaitFor(4));
        EXPECT_FALSE(stream.WaitFor(5));
        const LoadedPhoto& finished = stream.Finish();
        EXPECT_NE(finished.Error.find("the decoder crashed on this file"), std::string::npos) << finished.Error;
    }
    {
        PhotoStream abandoned(path, options);  // never finished: the helper is still collected
    }
    EXPECT_TRUE(NoChildProcessLeft());
}

// The helper cannot take back memory the program reads: a cut is refused, the helper says
// so, and every byte the program holds stays readable (a cut through would end it with SIGBUS).
TEST(PhotoStream, AHelperCannotShrinkTheMemoryUnderTheRows) {
    ScratchFolder folder;
    LoadOptions options;
    options.HelperPath = KELVARO_MISBEHAVING_HELPER;
    options.TimeLimit = std::chrono::milliseconds(30000);
    const std::string path = folder.File("shrink.jpg");
    test::WriteBytes(path, {'x'});
    PhotoStream stream(path, options);
    ASSERT_TRUE(stream.Photo().Ok()) << stream.Photo().Error;
    ASSERT_TRUE(stream.Arriving());
    const ImageBuffer pixels = stream.Photo().Image.Pixels();
    std::memcpy(pixels.Bits, "mapped", 6);  // the stand-in cuts only now
    const LoadedPhoto& finished = stream.Finish();
    EXPECT_NE(finished.Error.find("cannot shrink the shared memory: Operation not permitted"), std::string::npos)
        << finished.Error;
    unsigned sum = 0;
    for (int row = 0; row < pixels.Height; ++row)
        for (int byte = 0; byte < pixels.Pitch; ++byte) sum += pixels.Bits[row * pixels.Pitch + byte];
    EXPECT_GT(sum, 0u);  // "mapped" is still there
    EXPECT_EQ(stream.Ready(), 8u);
    EXPECT_TRUE(NoChildProcessLeft());
}

}  // namespace
}  // namespace kelvaro
