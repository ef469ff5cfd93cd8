// libtiff's messages reach the job that called libtiff: a strip that cannot be written and
// a damaged TIFF each say libtiff's reason, after every other user of libtiff has had its
// turn in this process, and while the other runs beside it on another thread.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "TestImages.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/DeliveredRows.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoDecoder.h"
#include "imageio/TiffBandWriter.h"
#include "imageio/TiffDirectDecode.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

constexpr std::uint64_t kMemoryLimit = std::uint64_t{1} << 30;
constexpr int kBandRows = 32;

// The band writer's verdict on a TIFF of `image` (24-bit), written as the render writes it.
Status WriteTiffInBands(const Bitmap& image, const std::string& path) {
    AtomicFileWrite file(path);
    const Status begun = file.Begin();
    if (!begun.Ok()) return begun;
    TiffBandWriter writer(file, path, false, false);
    const ImageBuffer pixels = image.Pixels();
    bool written = writer.Begin(pixels.Width, pixels.Height, kBandRows, 1);
    for (int band = 0; written && band * kBandRows < pixels.Height; ++band) {
        const int rows = std::min(kBandRows, pixels.Height - band * kBandRows);
        const ImageBuffer target = writer.BandTarget(band, 0, rows);
        for (int r = 0; r < rows; ++r)
            std::memcpy(target.Pixel(0, r), pixels.Pixel(0, band * kBandRows + r),
                        static_cast<std::size_t>(pixels.Width) * 3);
        written = writer.FinishBand(band, 0, rows) && writer.WriteBand(band, 0, rows);
    }
    const Status finished = writer.Finish();
    return finished.Ok() ? file.Commit() : finished;
}

struct Fixture {
    ScratchFolder folder;
    Bitmap image = test::MakePattern24(200, 100);  // a band of rows is far more than the size limit below
    std::string sound = folder.File("sound.tif");
    std::string damaged = folder.File("damaged.tif");

    Fixture() {
        std::vector<char> lzw = test::DirectoryFirstLzwTiff(image);
        lzw.resize(lzw.size() / 2);
        test::WriteBytes(damaged, lzw);
    }
};

// What libtiff says of a strip it could not write, and of the strip cut short in the damaged file.
constexpr const char* kWriteReason = "TIFFAppendToStrip: Write error";
constexpr const char* kDamageReason = "TIFFFillStrip: Read error";

// The write fails on its first strip: the file may not grow past a few kilobytes.
std::string FailedWriteError(const Fixture& fixture, const std::string& name) {
    const test::FileSizeLimit fullDisk(4096);
    const Status written = WriteTiffInBands(fixture.image, fixture.folder.File(name));
    return written.Ok() ? std::string("(written)") : written.Error;
}

TEST(TiffMessages, AFailedStripAndADamagedTiffSayLibtiffsReasonAfterEveryOtherUser) {
    Fixture fixture;
    // Each user of libtiff has its turn first, soundly.
    ASSERT_TRUE(WriteTiffInBands(fixture.image, fixture.sound).Ok());
    ASSERT_TRUE(DecodePhotoFile(fixture.sound, kMemoryLimit).Image);
    ASSERT_TRUE(TiffRowsDeliveredIn(fixture.sound).has_value());
    const int shared = memfd_create("tiff-messages-test", MFD_CLOEXEC);
    ASSERT_GE(shared, 0);
    EXPECT_TRUE(DecodeTiffInto(fixture.sound, shared, kMemoryLimit).Decoded);
    close(shared);
    ASSERT_TRUE(SaveImage(fixture.image, fixture.folder.File("saved.tif"), TiffSaveFlags(true)).Ok());

    // Twice, so that each kind of job follows the other once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::string writeError = FailedWriteError(fixture, "full-disk.tif");
        EXPECT_NE(writeError.find(kWriteReason), std::string::npos) << writeError;
        const DecodedPhoto decoded = DecodePhotoFile(fixture.damaged, kMemoryLimit);
        EXPECT_NE(decoded.Warning.find(kDamageReason), std::string::npos) << decoded.Warning << " / " << decoded.Error;
    }
}

TEST(TiffMessages, JobsOnTwoThreadsHearOnlyTheirOwn) {
    Fixture fixture;
    constexpr int kRounds = 20;
    // The size limit is the process's: while it holds, the other thread writes nothing.
    std::thread writing([&fixture] {
        for (int round = 0; round < kRounds; ++round) {
            const std::string error = FailedWriteError(fixture, "full-disk-" + std::to_string(round) + ".tif");
            EXPECT_NE(error.find(kWriteReason), std::string::npos) << error;
            EXPECT_EQ(error.find(kDamageReason), std::string::npos) << error;
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        const DecodedPhoto decoded = DecodePhotoFile(fixture.damaged, kMemoryLimit);
        EXPECT_NE(decoded.Warning.find(kDamageReason), std::string::npos) << decoded.Warning << " / " << decoded.Error;
        EXPECT_EQ(decoded.Warning.find(kWriteReason), std::string::npos) << decoded.Warning;
        EXPECT_TRUE(TiffRowsDeliveredIn(fixture.damaged).has_value());
    }
    writing.join();
}

}  // namespace
}  // namespace kelvaro
