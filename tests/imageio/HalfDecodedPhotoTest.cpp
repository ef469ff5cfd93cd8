// A photo whose coded data ends before its last rows is known as such, whichever decoder
// reads it: libjpeg straight into the shared memory, or FreeImage for the other layouts.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/PhotoLoader.h"

namespace kelvaro {
namespace {

// A colour JPG made by libjpeg itself, so that arithmetic coding can be asked for.
std::vector<char> EncodeJpeg(const Bitmap& image, bool arithmetic, const test::ScratchFolder& folder) {
    const std::string path = folder.File("encoded.jpg");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.Width());
    info.image_height = static_cast<JDIMENSION>(image.Height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // FreeImage keeps the bottom row first.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = FreeImage_GetScanLine(image.Handle(), image.Height() - 1 - static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return test::ReadBytes(path);
}

std::vector<char> SavedBytes(Bitmap& image, const std::string& name, int flags, const test::ScratchFolder& folder) {
    EXPECT_TRUE(SaveImage(image, folder.File(name), flags).Ok());
    return test::ReadBytes(folder.File(name));
}

std::vector<char> CutAt(const std::vector<char>& bytes, double share) {
    return std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * share));
}

TEST(HalfDecodedPhoto, RowsPastTheEndOfTheDataAreCountedMissing) {
    test::ScratchFolder folder;
    Bitmap colour = test::MakePattern24(320, 240);
    Bitmap grey(FreeImage_ConvertToGreyscale(colour.Handle()));
    const std::vector<char> baseline = SavedBytes(colour, "baseline.jpg", JpegSaveFlags(90), folder);
    const std::vector<char> progressive =
        SavedBytes(colour, "progressive.jpg", JpegSaveFlags(90) | JPEG_PROGRESSIVE, folder);
    const std::vector<char> greyBytes = SavedBytes(grey, "grey.jpg", JpegSaveFlags(90), folder);
    const std::vector<char> arithmetic = EncodeJpeg(colour, true, folder);
    const std::vector<char> lzw = test::DirectoryFirstLzwTiff(colour);

    const struct {
        const char* name;
        std::vector<char> bytes;
        bool missing;  // rows past the end of the data
    } cases[] = {
        {"baseline-99.jpg", CutAt(baseline, 0.99), true},  // within the last block row
        {"baseline-50.jpg", CutAt(baseline, 0.5), true},
        {"baseline-without-end-marker.jpg", std::vector<char>(baseline.begin(), baseline.end() - 2), false},
        {"progressive-90.jpg", CutAt(progressive, 0.9), true},
        {"arithmetic-10.jpg", CutAt(arithmetic, 0.1), true},
        {"arithmetic-50.jpg", CutAt(arithmetic, 0.5), true},
        {"arithmetic-99.jpg", CutAt(arithmetic, 0.99), true},
        {"arithmetic-whole.jpg", arithmetic, false},
        {"grey-90.jpg", CutAt(greyBytes, 0.9), true},  // decoded by FreeImage
        {"lzw-whole.tif", lzw, false},
        {"lzw-50.tif", CutAt(lzw, 0.5), true},
        {"lzw-99.tif", CutAt(lzw, 0.99), true},
    };
    for (const auto& c : cases) {
        test::WriteBytes(folder.File(c.name), c.bytes);
        const LoadedPhoto loaded = LoadPhoto(folder.File(c.name));
        ASSERT_TRUE(loaded.Ok()) << c.name << ": " << loaded.Error;
        EXPECT_EQ(loaded.MissingRows > 0, c.missing)
            << c.name << ": " << loaded.MissingRows << " rows, " << loaded.Warning;
        if (c.missing) {
            EXPECT_FALSE(loaded.Warning.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace kelvaro
