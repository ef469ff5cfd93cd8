// Real files from outside the project (see SOURCES.md beside them): the two that crash
// FreeImage, odd depths, cut-short files and rich metadata.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <FreeImage.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "RealFilesFixture.h"
#include "TestImages.h"
#include "imageio/BitmapOperations.h"
#include "imageio/DeclaredSizeGuard.h"
#include "imageio/ImageSaver.h"
#include "imageio/MetadataCopy.h"
#include "imageio/PhotoLoader.h"
#include "imageio/TiffLayout.h"

namespace kelvaro {
namespace {

// Every test here goes through RealFilesFixture: it is skipped when TestDataFolder finds no
// folder, and File joins each name onto that folder.
class RealPhotos : public test::RealFilesFixture {};

// FreeImage crashes in these files' metadata blocks, which the helper's direct
// JPG and TIFF decoding never reads. (A decoder crash itself is PhotoLoaderTest's,
// with a helper that crashes on purpose.)
TEST_F(RealPhotos, FilesThatCrashFreeImageLoadAndNoHelperIsLeftBehind) {
    for (const char* name : {"exiftool/ExifTool.tif", "pillow/truncated_exif_dpi.jpg", "libjpeg-turbo/testorig.jpg"}) {
        const LoadedPhoto photo = LoadPhoto(File(name));
        EXPECT_TRUE(photo.Ok()) << name << ": " << photo.Error;
    }
    // waitpid with -1 and WNOHANG fails with ECHILD only when this process has no child left at
    // all, running or unreaped, so every decode helper LoadPhoto started must already have been
    // waited for.
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

// The helper decodes colour JPGs and plain RGB TIFFs itself, straight into the
// shared memory: pixel for pixel what FreeImage's load gives, in the same depth.
TEST_F(RealPhotos, DirectlyDecodedFilesMatchFreeImage) {
    for (const char* name : {"hemispheR/fullframe_D90_Nikkor-10.5_beech.jpg", "libjpeg-turbo/testorig.jpg",
                             "libjpeg-turbo/testimgari.jpg", "exiftool/Canon1DmkIII.jpg", "pillow/truncated_jpeg.jpg",
                             "pillow/junk_jpeg_header.jpg", "libvips/truncated.jpg", "libtiff/rgb-3c-8b.tiff",
                             "libtiff/rgb-3c-16b.tiff", "pillow/tiff_16bit_RGB.tiff", "pillow/hopper_bigtiff.tif"}) {
        SCOPED_TRACE(name);
        const LoadedPhoto photo = LoadPhoto(File(name));
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        // The reference is loaded with FreeImage's JPEG_ACCURATE flag, and the byte-exact
        // comparison below holds the helper's output to that decoding.
        Bitmap reference(FreeImage_Load(FreeImage_GetFileType(File(name).c_str()), File(name).c_str(), JPEG_ACCURATE));
        ASSERT_TRUE(reference);
        FlipVertical(reference);  // FreeImage keeps the bottom row first
        const ImageBuffer a = photo.Image.Pixels(), b = reference.Pixels();
        ASSERT_EQ(a.Width, b.Width);
        ASSERT_EQ(a.Height, b.Height);
        // Equal bytes per pixel rule out comparing a 24-bit load with a 48-bit one. Rows are then
        // compared one by one over Width times BytesPerPixel bytes, so any padding at the end of a
        // row is left out.
        ASSERT_EQ(a.BytesPerPixel, b.BytesPerPixel);
        for (int r = 0; r < a.Height; ++r)
            ASSERT_EQ(0, std::memcmp(a.Pixel(0, r), b.Pixel(0, r), static_cast<std::size_t>(a.Width) * a.BytesPerPixel))
                << "row " << r;
        // The expected depth follows the loaded bytes per pixel: 6 bytes means "48-bit RGB",
        // anything else "24-bit RGB".
        EXPECT_EQ(photo.DecodedDepth, a.BytesPerPixel == 6 ? "48-bit RGB" : "24-bit RGB");
    }
}

TEST_F(RealPhotos, EveryDepthLoadsAs24Or48BitsOrIsRefusedWithAReason) {
    const struct {
        const char* name;
        int bits;  // 0: refused
        const char* depthOrReason;
    } cases[] = {
        {"libtiff/miniswhite-1c-1b.tiff", 24, "1-bit grey"},
        {"libtiff/palette-1c-4b.tiff", 24, "4-bit palette"},
        {"libtiff/palette-1c-8b.tiff", 24, "8-bit palette"},
        {"libvips/cd1.1.jpg", 24, "8-bit grey"},
        {"pillow/pil136.tiff", 24, "32-bit RGBA"},
        {"pillow/tiff_tiled_cmyk_jpeg.tif", 24, "32-bit CMYK"},
        {"pillow/tiff_strip_cmyk_jpeg.tif", 24, "32-bit CMYK"},
        {"pillow/pil_sample_cmyk.jpg", 24, "24-bit RGB"},
        {"libtiff/minisblack-1c-16b.tiff", 48, "16-bit grey"},
        {"debian-python3-skimage/chessboard_GRAY_U16B.tif", 48, "16-bit grey"},
        {"libtiff/rgb-3c-16b.tiff", 48, "48-bit RGB"},
        {"pillow/tiff_16bit_RGBa.tiff", 48, "64-bit RGBA"},
        {"pillow/10ct_32bit_128.tiff", 0, "32-bit floating-point grey"},
        {"libtiff/logluv-3c-16b.tiff", 0, "96-bit floating-point RGB"},
        {"libvips/2bit.tif", 0, "bitspersample = 2"},
        {"libjpeg-turbo/monkey12.jpg", 0, "Unsupported JPEG data precision 12"},
        {"debian-python3-skimage/truncated.jpg", 0, "Premature end of JPEG file"},
        {"pillow/oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif", 0, "could not read it"},
        {"pillow/crash-1185209cf7655b5aed8ae5e77784dfdd18ab59e9.tif", 0, "could not read it"},
        {"pillow/tiff_tiled_planar_16bit_RGB.tiff", 0, "could not read it"},
    };
    for (const auto& c : cases) {
        const LoadedPhoto photo = LoadPhoto(File(c.name));
        // A refused file only needs the reason somewhere in its error, so the error may carry more
        // text around it. A loaded file must be 24 or 48 bits whatever its source depth, and its
        // DecodedDepth must match the expected text exactly.
        if (c.bits == 0) {
            EXPECT_FALSE(photo.Ok()) << c.name;
            EXPECT_NE(photo.Error.find(c.depthOrReason), std::string::npos) << photo.Error;
            continue;
        }
        // An ASSERT here stops the whole test at the first case that fails to load, so the cases
        // after it go unreported.
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        EXPECT_EQ(photo.Image.BitsPerPixel(), c.bits) << c.name;
        EXPECT_EQ(photo.DecodedDepth, c.depthOrReason) << c.name;
    }
}

// Averages each channel over every pixel on an 8-bit scale. ReadPixel gives 16-bit channels and
// the shift by 8 keeps the high byte, so a 24-bit image gives back its own bytes and a 48-bit one
// its top bytes. Adding 0.5 before the cast rounds to the nearest value: a red sum of 61 over 2
// pixels is 30.5, which becomes 31.
test::Rgb16 MeanColour(const Bitmap& image) {
    double red = 0, green = 0, blue = 0;
    for (int row = 0; row < image.Height(); ++row) {
        for (int column = 0; column < image.Width(); ++column) {
            const test::Rgb16 pixel = test::ReadPixel(image, column, row);
            red += pixel.red >> 8;
            green += pixel.green >> 8;
            blue += pixel.blue >> 8;
        }
    }
    // The width is made a double before the multiply, so the pixel count of a large photo cannot
    // overflow int.
    const double count = static_cast<double>(image.Width()) * image.Height();
    return test::Rgb16{static_cast<std::uint16_t>(red / count + 0.5), static_cast<std::uint16_t>(green / count + 0.5),
                       static_cast<std::uint16_t>(blue / count + 0.5)};
}

TEST_F(RealPhotos, CmykTiffsGetTheirColoursWhetherStoredInStripsOrTiles) {
    EXPECT_TRUE(IsTiledTiff(File("pillow/tiff_tiled_cmyk_jpeg.tif")));
    EXPECT_TRUE(IsTiledTiff(File("libtiff/quad-tile.jpg.tiff")));
    EXPECT_FALSE(IsTiledTiff(File("pillow/tiff_strip_cmyk_jpeg.tif")));
    // ReadTiffHeader must also read this BigTIFF file, the same one
    // DirectlyDecodedFilesMatchFreeImage loads.
    const std::optional<TiffHeader> bigTiff = ReadTiffHeader(File("pillow/hopper_bigtiff.tif"));
    ASSERT_TRUE(bigTiff);
    EXPECT_EQ(bigTiff->Width, 128u);
    EXPECT_EQ(bigTiff->SamplesPerPixel, 3);
    EXPECT_FALSE(bigTiff->Tiled);
    // Another decoder reads these files as a dark red of mean 30/5/7.
    for (const char* name :
         {"pillow/tiff_tiled_cmyk_jpeg.tif", "pillow/tiff_strip_cmyk_jpeg.tif", "pillow/pil_sample_cmyk.jpg"}) {
        const LoadedPhoto photo = LoadPhoto(File(name));
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        const test::Rgb16 mean = MeanColour(photo.Image);
        // The tolerance of 3 on the 8-bit scale allows for small differences in CMYK conversion
        // while still telling this dark red from an inverted or channel-swapped result.
        EXPECT_NEAR(mean.red, 30, 3) << name;
        EXPECT_NEAR(mean.green, 5, 3) << name;
        EXPECT_NEAR(mean.blue, 7, 3) << name;
    }
}

TEST_F(RealPhotos, OddButReadableFilesLoad) {
    const struct {
        const char* name;
        int width, height;
        bool warns;
        bool rowsMissing;
    } cases[] = {
        {"libvips/truncated.jpg", 290, 442, true, true},       // cut short: the bottom is missing
        {"pillow/truncated_jpeg.jpg", 100, 100, true, false},  // progressive, cut short: whole but coarse
        {"pillow/junk_jpeg_header.jpg", 1024, 768, true, false},
        // libtiff's fax decoder stumbles on its data; the reason reaches the warning.
        {"pillow/crash-0da013a13571cc8eb457a39fee8db18f8a3c7127.tif", 218, 84, true, false},
        {"libvips/ojpeg-strip.tif", 160, 160, false, false},                   // libtiff only calls its coding old
        {"debian-opencv-doc/opencv4/html/board.jpg", 560, 780, false, false},  // PNG data under a .jpg name
        {"pillow/hopper_bigtiff.tif", 128, 128, false, false},
        {"libtiff/quad-tile.jpg.tiff", 512, 384, false, false},
        {"hemispheR/circular_downward_D90-8-15.jpg", 4288, 2848, false, false},
        // FreeImage complains about their EXIF thumbnails, which are not JPEGs: no damage.
        {"exiftool/Apple.jpg", 8, 8, false, false},
        {"exiftool/NikonD70.jpg", 71, 47, false, false},
        {"exiftool/ExifTool.jpg", 8, 8, false, false},
    };
    // Every case must load. Warnings and missing rows are compared only as yes or no, so their
    // text and count are not fixed.
    for (const auto& c : cases) {
        const LoadedPhoto photo = LoadPhoto(File(c.name));
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        EXPECT_EQ(photo.Image.Width(), c.width) << c.name;
        EXPECT_EQ(photo.Image.Height(), c.height) << c.name;
        EXPECT_EQ(!photo.Warning.empty(), c.warns) << c.name << ": " << photo.Warning;
        EXPECT_EQ(photo.MissingRows > 0, c.rowsMissing) << c.name << ": " << photo.MissingRows;
    }
}

// The bounds of the declared-size guard leave every real photo room to spare; it refuses
// only files whose header no decoder reads (a directory cut short).
TEST_F(RealPhotos, EveryPhotoPassesTheDeclaredSizeGuardEvenWithALowMemoryLimit) {
    int checked = 0;
    // Files are chosen by extension only, so one whose contents differ from its extension is still
    // put through the guard.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".jpg" && extension != ".tif" && extension != ".tiff") continue;
        // An empty refusal means the guard let the file through; the limit passed here is 256 MB.
        const std::string refusal = GuardDeclaredSize(entry.path().string(), std::uint64_t{256} << 20);
        // A refusal containing "could not read it" is accepted as it is; any other refusal fails
        // the test and prints its text.
        if (refusal.find("could not read it") == std::string::npos) {
            EXPECT_EQ(refusal, "") << entry.path();
        }
        ++checked;
    }
    // More than 60 files must have been checked, so a folder that is present but nearly empty
    // cannot pass unnoticed.
    EXPECT_GT(checked, 60);
}

// Each source is loaded and saved both as a JPG and as a TIFF, with metadata copied from the
// source through exiftool. ExifTool then reads four tags back from the source and from both
// results.
TEST_F(RealPhotos, MetadataAndIccProfileArriveInJpgAndTiffResults) {
    const std::string exiftool = FindExifTool();
    if (exiftool.empty()) GTEST_SKIP() << "no exiftool";
    test::ScratchFolder results;
    const struct {
        const char* source;
        const char* make;     // "-": none
        const char* profile;  // "-": none
        bool thumbnail;
    } cases[] = {
        {"pillow/xmp_test.jpg", "Canon", "Adobe RGB (1998)", true},
        {"debian-opencv-doc/opencv4/html/singlemarkersoriginal.jpg", "Apple", "Display P3", false},
        {"libvips/sample-xyb.jpg", "-", "XYB_Per", false},
        {"pillow/icc_profile_big.jpg", "-", "TIFF RGB", false},  // 400 KB over several segments
        {"exiftool/Canon1DmkIII.jpg", "Canon", "-", false},
    };
    for (const auto& c : cases) {
        const LoadedPhoto photo = LoadPhoto(File(c.source));
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        Bitmap image = CloneBitmap(photo.Image);
        for (const char* extension : {".jpg", ".tif"}) {
            const std::string output =
                results.File(std::filesystem::path(c.source).stem().string() + " result" + extension);
            std::string problem;
            // extension[1] is the letter after the dot: 'j' picks JPEG flags at quality 90, and
            // 't' picks TIFF flags.
            ASSERT_TRUE(SaveImageWithMetadata(image, output,
                                              extension[1] == 'j' ? JpegSaveFlags(90) : TiffSaveFlags(true),
                                              {File(c.source), exiftool}, problem)
                            .Ok());
            // The save can report Ok while the metadata copy runs into trouble; problem holds that
            // trouble, and it must stay empty.
            EXPECT_EQ(problem, "") << output;
        }
    }
    const std::vector<std::string> tags = {"Make", "ProfileDescription", "ICC_Profile", "ThumbnailImage"};
    for (const auto& c : cases) {
        const std::vector<std::string> source = test::ExifToolTags(File(c.source), tags);
        // The source's own tags are asserted first, so a wrong entry in the table fails on the
        // source before any result is judged.
        ASSERT_EQ(source[0], c.make) << c.source;
        ASSERT_EQ(source[1], c.profile) << c.source;
        ASSERT_EQ(source[3] != "-", c.thumbnail) << c.source;
        for (const char* extension : {".jpg", ".tif"}) {
            const std::string output =
                results.File(std::filesystem::path(c.source).stem().string() + " result" + extension);
            // Everything arrives (the profile at its full size) except the thumbnail.
            EXPECT_EQ(test::ExifToolTags(output, tags),
                      (std::vector<std::string>{source[0], source[1], source[2], "-"}))
                << output;
            // Each result must also load again through LoadPhoto, so the metadata written into it
            // must not stop the photo from being read.
            EXPECT_TRUE(LoadPhoto(output).Ok()) << output;
        }
    }
}

}  // namespace
}  // namespace kelvaro
