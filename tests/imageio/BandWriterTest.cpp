// The streaming encoders fed band by band as the full-size render feeds them,
// checked against FreeImage's save of the whole image and read back.

#include <gtest/gtest.h>

#include <cstring>

#include "TestImages.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/ImageSaver.h"
#include "imageio/JpegBandWriter.h"
#include "imageio/PhotoLoader.h"
#include "imageio/TiffBandWriter.h"

namespace kelvaro {
namespace {

using test::ReadPixel;
using test::ScratchFolder;

// Bands of 32 rows: the 75-row JPEG takes bands of 32, 32 and 11, and the 70-row TIFFs take 32, 32
// and 6.
constexpr int kBandRows = 32;

// Begin, every band copied in, finished and written in order, as the render does it.
void FeedBands(BandSink& sink, const Bitmap& image, int slots = 3) {
    const ImageBuffer pixels = image.Pixels();
    ASSERT_TRUE(sink.Begin(pixels.Width, pixels.Height, kBandRows, slots));
    // Rounds up, so a short last band is included.
    const int bands = (pixels.Height + kBandRows - 1) / kBandRows;
    for (int band = 0; band < bands; ++band) {
        const int rows = std::min(kBandRows, pixels.Height - band * kBandRows);
        // Bands cycle through the slots, so with two slots band 2 reuses slot 0 after band 0 has
        // been written.
        const ImageBuffer target = sink.BandTarget(band, band % slots, rows);
        ASSERT_EQ(target.BytesPerPixel, pixels.BytesPerPixel);
        // Rows are copied one at a time, Width * BytesPerPixel bytes each, through each buffer's
        // own Pixel addressing rather than as one block.
        for (int r = 0; r < rows; ++r)
            std::memcpy(target.Pixel(0, r), pixels.Pixel(0, band * kBandRows + r),
                        static_cast<std::size_t>(pixels.Width) * pixels.BytesPerPixel);
        // Each band is finished before it is written, in band order.
        ASSERT_TRUE(sink.FinishBand(band, band % slots, rows));
        ASSERT_TRUE(sink.WriteBand(band, band % slots, rows));
    }
}

// At each quality the band writer's file must be byte-identical to SaveImage's. The inner scope
// ends the writer and the file write before both files are read.
TEST(BandWriter, JpegIsFreeImagesFileByteForByte) {
    ScratchFolder folder;
    for (int quality : {90, 75, 100}) {
        SCOPED_TRACE(quality);
        Bitmap image = test::MakePattern24(101, 75);  // neither dimension a multiple of 16 or of a band
        const std::string streamed = folder.File("streamed.jpg");
        const std::string whole = folder.File("whole.jpg");
        {
            AtomicFileWrite file(streamed);
            ASSERT_TRUE(file.Begin().Ok());
            JpegBandWriter writer(file, streamed, quality);
            FeedBands(writer, image);
            ASSERT_TRUE(writer.Finish().Ok());
            ASSERT_TRUE(file.Commit().Ok());
        }
        ASSERT_TRUE(SaveImage(image, whole, JpegSaveFlags(quality)).Ok());
        EXPECT_EQ(test::ReadBytes(streamed), test::ReadBytes(whole));
    }
}

// Every pairing of 8 or 16 bits, with and without LZW, is read back through LoadPhoto without a
// warning and compared pixel by pixel with the source.
TEST(BandWriter, TiffKeepsEveryPixelAtBothDepthsWithAndWithoutLzw) {
    ScratchFolder folder;
    for (bool sixteen : {false, true})
        for (bool lzw : {false, true}) {
            SCOPED_TRACE(std::string(sixteen ? "16-bit" : "8-bit") + (lzw ? " LZW" : " uncompressed"));
            Bitmap image = sixteen ? test::MakePattern48(77, 70) : test::MakePattern24(77, 70);
            const std::string path =
                folder.File(std::string("out") + (sixteen ? "16" : "8") + (lzw ? "lzw" : "") + ".tif");
            {
                AtomicFileWrite file(path);
                ASSERT_TRUE(file.Begin().Ok());
                TiffBandWriter writer(file, path, sixteen, lzw);
                FeedBands(writer, image, 2);
                ASSERT_TRUE(writer.Finish().Ok());
                ASSERT_TRUE(file.Commit().Ok());
            }
            const LoadedPhoto loaded = LoadPhoto(path);
            ASSERT_TRUE(loaded.Ok()) << loaded.Error;
            EXPECT_TRUE(loaded.Warning.empty()) << loaded.Warning;
            ASSERT_EQ(loaded.Image.Width(), 77);
            ASSERT_EQ(loaded.Image.Height(), 70);
            ASSERT_EQ(loaded.Image.BitsPerPixel(), sixteen ? 48 : 24);
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 77; ++x) {
                    const test::Rgb16 a = ReadPixel(image, x, y), b = ReadPixel(loaded.Image, x, y);
                    ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << x << "," << y;
                }
        }
}

// A 64-row image needs two bands of 32, but only band 0 is written. So Finish fails with an error
// naming the path, and with no Commit the folder is empty once the scope ends.
TEST(BandWriter, AnUnfinishedJpegIsNeverCommitted) {
    ScratchFolder folder;
    const std::string path = folder.File("cut.jpg");
    {
        AtomicFileWrite file(path);
        ASSERT_TRUE(file.Begin().Ok());
        JpegBandWriter writer(file, path, 90);
        ASSERT_TRUE(writer.Begin(64, 64, kBandRows, 2));
        ASSERT_TRUE(writer.WriteBand(0, 0, kBandRows));
        // The second band never comes: the encoder says so and the file is dropped.
        const Status finished = writer.Finish();
        EXPECT_FALSE(finished.Ok());
        EXPECT_NE(finished.Error.find(path), std::string::npos);
    }
    EXPECT_TRUE(folder.Listing().empty());
}

}  // namespace
}  // namespace kelvaro
