/*
 * Saves a 37 x 23 picture as baseline, progressive and grey JPG and as TIFF. It then checks that
 * ReadJpegFrame reports 37 x 23 with 3 or 1 components for each JPG, and nothing for the TIFF, a
 * four-byte cut of the baseline file, or a file that is not there.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include "TestImages.h"
#include "imageio/ImageSaver.h"
#include "imageio/JpegLayout.h"

namespace kelvaro {
namespace {

TEST(ReadJpegFrame, FindsTheDeclaredSizeBehindOtherSegments) {
    test::ScratchFolder folder;
    Bitmap colour = test::MakePattern24(37, 23);
    Bitmap grey(FreeImage_ConvertToGreyscale(colour.Handle()));
    ASSERT_TRUE(SaveImage(colour, folder.File("baseline.jpg"), JpegSaveFlags(90)).Ok());
    ASSERT_TRUE(SaveImage(colour, folder.File("progressive.jpg"), JpegSaveFlags(90) | JPEG_PROGRESSIVE).Ok());
    ASSERT_TRUE(SaveImage(grey, folder.File("grey.jpg"), JpegSaveFlags(90)).Ok());
    ASSERT_TRUE(SaveImage(colour, folder.File("photo.tif"), TiffSaveFlags(true)).Ok());
    const std::vector<char> whole = test::ReadBytes(folder.File("baseline.jpg"));
    // Four bytes hold the start-of-image marker and two bytes more, too few to reach a frame
    // header.
    test::WriteBytes(folder.File("cut.jpg"), std::vector<char>(whole.begin(), whole.begin() + 4));

    const struct {
        const char* name;
        bool found;
        int components;
    } cases[] = {
        {"baseline.jpg", true, 3}, {"progressive.jpg", true, 3}, {"grey.jpg", true, 1},
        {"photo.tif", false, 0},   {"cut.jpg", false, 0},        {"missing.jpg", false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<JpegFrame> frame = ReadJpegFrame(folder.File(c.name));
        ASSERT_EQ(frame.has_value(), c.found) << c.name;
        if (!frame) continue;
        EXPECT_EQ(frame->Width, 37u) << c.name;
        EXPECT_EQ(frame->Height, 23u) << c.name;
        EXPECT_EQ(frame->Components, c.components) << c.name;
    }
}

}  // namespace
}  // namespace kelvaro
