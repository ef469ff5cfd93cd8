/*
 * Checks the pixel samplers one output pixel at a time, each writing into a 1 x 1 TestImage.
 * Covered are the four-point cubic, and the 8-bit and 16-bit bicubic samplers at exact pixels,
 * across a hard edge and past the border. Their depth conversions and channel order are checked
 * too, along with the nearest sampler's truncation and bounds and the focal stretch of selected
 * lenses. A per-channel reference bicubic then serves as the yardstick for thousands of random
 * positions, which must match byte for byte in every pairing of depths.
 */
#include <gtest/gtest.h>

#include "engine/EngineSetup.h"
#include "engine/Samplers.h"
#include "engine/LensPreparation.h"
#include "support/TestImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvaro {
namespace {

using testing::TestImage;

// With t = 0 and t = 1 the cubic returns its second and third points exactly. On 0, 0, 255, 255 it
// is symmetric, so t = 0.5 gives the plain midpoint 127.5.
TEST(CubicInterpolate, HitsTheMiddleSamplesAndHalfway) {
    EXPECT_EQ(CubicInterpolate(3, 7, 11, 2, 0.0f), 7.0f);
    EXPECT_EQ(CubicInterpolate(3, 7, 11, 2, 1.0f), 11.0f);
    EXPECT_EQ(CubicInterpolate(0, 0, 255, 255, 0.5f), 127.5f);
}

// A 6x6 8-bit image whose columns read 0, 0, 0, 255, 255, 255 in every channel.
TestImage StepImage8() {
    TestImage img(6, 6, 3);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const std::uint8_t v = c >= 3 ? 255 : 0;
            img.Set8(c, r, v, v, v);
        }
    return img;
}

// Each channel varies by column or by row, so a sample taken from the wrong pixel would show. At
// integer positions, corners included, the sampler must return the pixel itself.
TEST(SampleBicubic8, ExactPixelsMidpointAndClamping) {
    TestImage src(6, 6, 3);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) src.Set8(c, r, 10 * c + r, 100 + c, 200 - r);
    TestImage dst(1, 1, 3);
    for (auto [x, y] : {std::pair{2.0f, 3.0f}, {0.0f, 0.0f}, {5.0f, 5.0f}, {4.0f, 1.0f}}) {
        SampleBicubic8(src.buffer, x, y, dst.At(0, 0), 3);
        EXPECT_EQ(0, std::memcmp(dst.At(0, 0), src.At(int(x), int(y)), 3)) << x << "," << y;
    }

    TestImage step = StepImage8();
    SampleBicubic8(step.buffer, 2.5f, 2.0f, dst.At(0, 0), 3);
    EXPECT_EQ(dst.At(0, 0)[0], 128);  // 127.5, half to even
    SampleBicubic8(step.buffer, 2.8f, 2.0f, dst.At(0, 0), 3);
    const std::uint8_t rising = dst.At(0, 0)[0];
    EXPECT_GT(rising, 128);
    SampleBicubic8(step.buffer, 3.1f, 2.0f, dst.At(0, 0), 3);  // overshoot beside the edge
    EXPECT_EQ(dst.At(0, 0)[1], 255);
    SampleBicubic8(step.buffer, 1.9f, 2.0f, dst.At(0, 0), 3);  // undershoot beside the edge
    EXPECT_EQ(dst.At(0, 0)[2], 0);
}

TEST(SampleBicubic8, EdgePathRepeatsTheBorder) {
    TestImage step = StepImage8();
    TestImage dst(1, 1, 3);
    // x = -0.5: column -1 repeats column 0 and the cubic runs at a negative fraction.
    SampleBicubic8(step.buffer, -0.5f, 2.0f, dst.At(0, 0), 3);
    // Columns -1 through 2 are all black, so the result is exactly 0.
    EXPECT_EQ(dst.At(0, 0)[0], 0);
    // c0 = width - 2 takes the edge path and still reads the true neighbours.
    SampleBicubic8(step.buffer, 4.0f, 4.0f, dst.At(0, 0), 3);
    // The neighbours are columns 3 to 6, the last clamped to column 5; all are white, so the
    // result is 255.
    EXPECT_EQ(dst.At(0, 0)[0], 255);
}

// One conversion case: source16 selects a six-byte source, destBytes the target depth, value the
// red input and expected the red output.
struct DepthCase {
    bool source16;
    int destBytes;
    std::uint16_t value;
    std::uint16_t expected;
};

TEST(Samplers, DepthConversions) {
    // Traced cases: 255 * 256 = 65280. 65535 / 256 = 255.996 rounds to 256 and is clamped to 255.
    // 4863 / 256 = 18.996 rounds to 19. Equal depths pass the value through.
    const DepthCase cases[] = {
        {false, 6, 255, 65280},  // 8-bit white in a 16-bit destination
        {true, 3, 65535, 255},   // 16-bit white clamped to 255
        {true, 3, 4863, 19},     // 0x12FF / 256 rounded
        {true, 6, 4863, 4863},  {false, 3, 77, 77},
    };
    for (const auto& c : cases) {
        TestImage src(5, 5, c.source16 ? 6 : 3);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col) {
                // Red, the channel read back, gets value itself in either depth, while the other
                // channels get a half and a quarter of it.
                if (c.source16)
                    src.Set16(col, r, c.value, c.value / 2, c.value / 4);
                else
                    src.Set8(col, r, static_cast<std::uint8_t>(c.value / 4), static_cast<std::uint8_t>(c.value / 2),
                             static_cast<std::uint8_t>(c.value));
            }
        TestImage dst(1, 1, c.destBytes);
        if (c.source16)
            SampleBicubic16(src.buffer, 2.0f, 2.0f, dst.At(0, 0), c.destBytes);
        else
            SampleBicubic8(src.buffer, 2.0f, 2.0f, dst.At(0, 0), c.destBytes);
        // Red is the first word of a 16-bit pixel and the third byte of an 8-bit one.
        const int red = c.destBytes == 6 ? dst.Word(0, 0, 0) : dst.At(0, 0)[2];
        EXPECT_EQ(red, c.expected) << c.value << (c.source16 ? " from 16" : " from 8") << " into " << c.destBytes;
    }
}

// A 16-bit source sampled into a four-byte target: each channel's high byte lands in blue, green,
// red order.
TEST(Samplers, ChannelsLandInTheirOwnPlaces) {
    TestImage src16(4, 4, 6);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) src16.Set16(c, r, 0x1100, 0x2200, 0x3300);  // red, green, blue
    TestImage dst(1, 1, 4, 0xAB);
    SampleBicubic16(src16.buffer, 1.0f, 1.0f, dst.At(0, 0), 4);
    EXPECT_EQ(dst.At(0, 0)[0], 0x33);  // blue first in 8 bits
    EXPECT_EQ(dst.At(0, 0)[1], 0x22);
    EXPECT_EQ(dst.At(0, 0)[2], 0x11);
    EXPECT_EQ(dst.At(0, 0)[3], 0xAB);  // the fourth byte is never written
}

// A 4 x 3 sixteen-bit source whose red rises with the column and blue with the row, so the chosen
// pixel can be read from the output.
struct NearestFixture : ::testing::Test {
    TestImage src{4, 3, 6};
    void SetUp() override {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) src.Set16(c, r, 0x1234 + c, 0x12FF, 0xAB00 + r);
    }
};

// SampleNearest takes the high byte of each word rather than a rounded value. It writes nothing at
// or beyond the width or height, which the fill of 7 reveals.
TEST_F(NearestFixture, HighBytesAndTheEdges) {
    TestImage dst(1, 1, 3, 7);
    SampleNearest(src.buffer, 4.0f, 1.0f, dst.At(0, 0));  // x = width: nothing written
    EXPECT_EQ(dst.At(0, 0)[0], 7);
    SampleNearest(src.buffer, 1.0f, 3.0f, dst.At(0, 0));  // y = height
    EXPECT_EQ(dst.At(0, 0)[0], 7);
    SampleNearest(src.buffer, -0.9f, 2.7f, dst.At(0, 0));  // truncation: column 0, row 2
    EXPECT_EQ(dst.At(0, 0)[0], 0xAB);
    EXPECT_EQ(dst.At(0, 0)[1], 0x12);  // 4863 gives 18 by its high byte
    EXPECT_EQ(dst.At(0, 0)[2], 0x12);
}

// With lens 2, the stretch in the listed cases falls from 3.0 at 2 to 1.0 at 51, each checked to
// 1e-4. Lens 3 gives a smaller stretch at 2.
TEST(FocalStretchFactor, CircularFisheyeTableAndOtherLenses) {
    LensModel lens;
    Corrections values;
    StartEngine(lens, values);
    SelectLens(lens, 2, values);
    const std::pair<float, float> cases[] = {{20, 1.05f}, {10, 1.16f},    {50, 1.01f},        {51, 1.0f},
                                             {2, 3.0f},   {2.2f, 2.422f}, {100.0f / 3, 1.02f}};
    for (auto [v, factor] : cases) EXPECT_NEAR(FocalStretchFactor(lens, v), factor, 1e-4) << v;
    SelectLens(lens, 3, values);
    EXPECT_FLOAT_EQ(FocalStretchFactor(lens, 2.0f), 1.12f);
    SelectLens(lens, 20, values);  // the same curve, but not the default circular lens
    EXPECT_FLOAT_EQ(FocalStretchFactor(lens, 2.0f), 1.0f);
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// The straightforward reading of the bicubic sampler, one channel at a time,
// against which the vectorised one must agree bit for bit.
void ReferenceBicubic(const ImageBuffer& src, bool source16, float x, float y, std::uint8_t* dest, int destBytes) {
    // Truncation, not floor: x = -0.5 gives c0 = 0 and a negative tx, the same case the edge-path
    // test uses.
    const int c0 = static_cast<int>(x), r0 = static_cast<int>(y);
    const float tx = x - c0, ty = y - r0;
    // Sixteen-bit pixels hold red, green, blue words at byte offsets 0, 2, 4, while eight-bit
    // pixels hold blue, green, red bytes. So channel follows the blue-first order in both.
    const int offsets16[3] = {4, 2, 0};              // blue, green, red words
    for (int channel = 0; channel < 3; ++channel) {  // blue, green, red
        float g[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Neighbours outside the image repeat the nearest border pixel.
                const int c = std::clamp(c0 - 1 + i, 0, src.Width - 1);
                const int r = std::clamp(r0 - 1 + j, 0, src.Height - 1);
                const std::uint8_t* p = src.Pixel(c, r);
                if (source16) {
                    std::uint16_t w;
                    std::memcpy(&w, p + offsets16[channel], 2);
                    g[i][j] = w;
                } else {
                    g[i][j] = p[channel];
                }
            }
        // Negatives are cut to 0 before depth conversion, and overshoot is capped after it, at 255
        // or 65535.
        float v = std::max(0.0f, BicubicInterpolate(g, tx, ty));
        const bool dest16 = destBytes == 6;
        if (source16 && !dest16) v = v / 256.0f;
        if (!source16 && dest16) v = v * 256.0f;
        v = std::min(v, dest16 ? 65535.0f : 255.0f);
        // nearbyint rounds in the current mode, half to even by default, which sends 127.5 to 128.
        const auto rounded = static_cast<std::uint16_t>(std::nearbyint(v));
        if (dest16)
            std::memcpy(dest + offsets16[channel], &rounded, 2);
        else
            dest[channel] = static_cast<std::uint8_t>(rounded);
    }
}

TEST(SampleBicubic, AgreesBitForBitWithTheChannelByChannelReading) {
    // A fixed-seed linear congruential generator makes every run draw the same bytes and
    // positions.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int sourceBytes : {3, 4, 6}) {
        TestImage src(23, 17, sourceBytes);
        for (auto& b : src.bytes) b = static_cast<std::uint8_t>(next() >> 24);
        for (int destBytes : {3, 4, 6}) {
            TestImage got(1, 1, destBytes), want(1, 1, destBytes);
            for (int n = 0; n < 3000; ++n) {
                // The top 24 bits scaled to [0, 1) put x in [-1, 22) on the 23-wide source and y
                // in [-1, 16), so positions run past both borders.
                const float x = -1.0f + (next() >> 8) / float(1 << 24) * 23.0f;
                const float y = -1.0f + (next() >> 8) / float(1 << 24) * 17.0f;
                if (sourceBytes == 6)
                    SampleBicubic16(src.buffer, x, y, got.At(0, 0), destBytes);
                else
                    SampleBicubic8(src.buffer, x, y, got.At(0, 0), destBytes);
                ReferenceBicubic(src.buffer, sourceBytes == 6, x, y, want.At(0, 0), destBytes);
                // Six bytes are compared for a 16-bit destination, otherwise three, because the
                // fourth byte of a four-byte target is left alone.
                ASSERT_EQ(0, std::memcmp(got.At(0, 0), want.At(0, 0), destBytes == 6 ? 6 : 3))
                    << sourceBytes << "->" << destBytes << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace kelvaro
