/*
 * Builds pictures in memory from a brightness function per pixel and checks FindImageCircle on
 * them. Discs of known centre and radius must be found within a slack that grows with the radius.
 * Pictures whose bright area reaches the frame, or is too small, must not be reported as circular.
 * Picture owns its byte vector and points its ImageBuffer at it, so the buffer is only valid while
 * the Picture lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "detection/CircleDetection.h"

namespace kelvaro {
namespace {

// An 8-bit (or 16-bit) picture whose brightness at each pixel a function gives.
struct Picture {
    std::vector<std::uint8_t> bytes;
    ImageBuffer buffer;

    // Each level is clamped to 0..255 and written to all three channels. In the 16-bit form each
    // channel takes two bytes, 0x5A first and the level second.
    Picture(int width, int height, const std::function<int(int, int)>& level, bool sixteen = false) {
        const int bpp = sixteen ? 6 : 3;
        buffer.Width = width;
        buffer.Height = height;
        buffer.BytesPerPixel = bpp;
        // The 5 spare bytes make each row longer than its pixels; for example, 1200 wide at 3
        // bytes gives a pitch of 3605. Only code that steps rows by Pitch lands on the right
        // pixels.
        buffer.Pitch = width * bpp + 5;  // rows padded like a real bitmap's
        bytes.resize(static_cast<std::size_t>(buffer.Pitch) * height);
        // Bits must point into bytes before the loop, since every pixel is written through the
        // buffer; the vector is not resized afterwards.
        buffer.Bits = bytes.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int v = std::clamp(level(x, y), 0, 255);
                std::uint8_t* p = buffer.Pixel(x, y);
                for (int c = 0; c < 3; ++c) {
                    if (sixteen) {
                        p[2 * c] = 0x5A;
                        p[2 * c + 1] = static_cast<std::uint8_t>(v);
                    } else {
                        p[c] = static_cast<std::uint8_t>(v);
                    }
                }
            }
    }
};

// Texture inside, a little noise in the black outside, as a JPG has them.
int Scene(int x, int y) { return 110 + static_cast<int>(60 * std::sin(x * 0.07) * std::cos(y * 0.05)); }
// For the sizes used here the noise stays within 0..12, e.g. Noise(8, 0) = (63352 >> 3) % 13 =
// 7919 % 13 = 2, while Scene stays within 50..170.
int Noise(int x, int y) { return ((x * 7919 + y * 104729) >> 3) % 13; }

std::function<int(int, int)> Disc(double cx, double cy, double r) {
    // Inside radius r, rim included, the texture shows; outside it, the dark noise.
    return [=](int x, int y) { return std::hypot(x - cx, y - cy) <= r ? Scene(x, y) : Noise(x, y); };
}

TEST(CircleDetection, FindsDiscsAndTheirCentreAndRadius) {
    struct Case {
        const char* what;
        int width, height;
        double cx, cy, r;
        bool sixteen;
    };
    // In the cut case r = 480 on an 800-high frame, so the disc runs 80 px past the top and the
    // bottom and only its sides show a rim.
    const Case cases[] = {
        {"centred", 1200, 800, 600, 400, 370, false},
        {"offset", 1200, 800, 520, 430, 330, false},
        {"square frame", 700, 700, 350, 350, 340, false},
        {"cut by the top and bottom", 1200, 800, 600, 400, 480, false},
        {"16-bit", 900, 600, 450, 300, 280, true},
        {"small", 180, 181, 90, 90, 86, false},
    };
    for (const Case& c : cases) {
        const Picture picture(c.width, c.height, Disc(c.cx, c.cy, c.r), c.sixteen);
        const CircleFinding found = FindImageCircle(picture.buffer);
        EXPECT_TRUE(found.Circular) << c.what;
        // The slack is 2% of the radius plus 2 pixels, e.g. 9.4 px for r = 370 and about 3.7 px
        // for r = 86.
        const double slack = 0.02 * c.r + 2.0;
        EXPECT_NEAR(found.CentreX, c.cx, slack) << c.what;
        EXPECT_NEAR(found.CentreY, c.cy, slack) << c.what;
        EXPECT_NEAR(found.Radius, c.r, slack) << c.what;
    }
}

TEST(CircleDetection, DarkSkyAtTheRimDoesNotShrinkTheDisc) {
    const double cx = 600, cy = 400, r = 370;
    // The upper third of the disc is night sky, as dark as the surround in places.
    const Picture picture(1200, 800, [&](int x, int y) {
        if (std::hypot(x - cx, y - cy) > r) return Noise(x, y);
        // The dark band starts above y = 400 - 0.4 * 370 = 252, so at the top rim (y = 30) only
        // levels 14..26 against 0..12 mark the edge.
        return y < cy - 0.4 * r ? 14 + Noise(x, y) : Scene(x, y);
    });
    const CircleFinding found = FindImageCircle(picture.buffer);
    ASSERT_TRUE(found.Circular);
    EXPECT_NEAR(found.Radius, r, 0.02 * r);
    EXPECT_NEAR(found.CentreY, cy, 0.02 * r);
}

TEST(CircleDetection, ACanopyShowsItsDiscOnlyWhereSkyShinesThrough) {
    const double cx = 560, cy = 420, r = 360;
    // Leaves as black as the surround; sky in scattered gaps, some of them at the rim.
    const Picture picture(1200, 800, [&](int x, int y) {
        // Outside the disc everything is 0 and the leaves are 4..8, so the edge shows only where a
        // gap of level 230 touches the rim; the tolerance is widened to 4% of r, 14.4 px here.
        if (std::hypot(x - cx, y - cy) > r) return 0;
        const bool gap = std::sin(x * 0.11) * std::cos(y * 0.13) > 0.75;
        return gap ? 230 : 4 + Noise(x, y) / 3;
    });
    const CircleFinding found = FindImageCircle(picture.buffer);
    ASSERT_TRUE(found.Circular);
    EXPECT_NEAR(found.Radius, r, 0.04 * r);
    EXPECT_NEAR(found.CentreX, cx, 0.04 * r);
}

TEST(CircleDetection, PicturesThatFillTheFrameAreNotCircular) {
    const double diagonal = std::hypot(600.0, 400.0);
    struct Case {
        const char* what;
        int width, height;
        std::function<int(int, int)> level;
    };
    const Case cases[] = {
        {"evenly lit", 1200, 800, [](int x, int y) { return Scene(x, y); }},
        // Strong vignetting: the corners fall to near black, the sides do not.
        {"vignetted corners", 1200, 800,
         [&](int x, int y) {
             // d is the distance from the centre as a fraction of the half-diagonal, 1 at the
             // corners. Brightness is untouched up to d = 0.6 and falls to 5% at the corners,
             // while the middle of a side (d about 0.83) keeps about 68%.
             const double d = std::hypot(x - 600.0, y - 400.0) / diagonal;
             const double fall = d < 0.6 ? 0.0 : (d - 0.6) / 0.4;
             return static_cast<int>(Scene(x, y) * (1.0 - 0.95 * fall * fall));
         }},
        {"black bars at the sides", 1200, 800,
         [](int x, int y) { return x < 150 || x >= 1050 ? Noise(x, y) : Scene(x, y); }},
        {"all black", 1200, 800, Noise},
        {"a small bright spot", 1200, 800, Disc(600, 400, 60)},
        {"too small to tell", 8, 8, Disc(4, 4, 3)},
    };
    for (const Case& c : cases) {
        const Picture picture(c.width, c.height, c.level);
        // Every case must come back not circular, from evenly bright frames to a disc of radius 60
        // and an 8 by 8 picture.
        EXPECT_FALSE(FindImageCircle(picture.buffer).Circular) << c.what;
    }
}

}  // namespace
}  // namespace kelvaro
