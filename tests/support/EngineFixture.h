#pragma once
// A started engine with a photo buffer attached, rendered through the headless host.

#include <gtest/gtest.h>

#include "engine/EngineSetup.h"
#include "engine/HeadlessRenderHost.h"
#include "engine/Render.h"
#include "support/TestImage.h"

namespace kelvaro::testing {

struct EngineFixture : ::testing::Test {
    LensModel lens;
    HeadlessRenderHost host;

    void SetUp() override { StartEngine(lens, host.values); }

    HeadlessPreview Preview(const ImageBuffer& photo, int size = 200, RenderMode mode = RenderMode::Preview) {
        return RenderHeadlessPreview(lens, host, photo, size, mode);
    }

    RenderResult FullSize(const ImageBuffer& photo, const ImageBuffer& target, int threads = 0) {
        RenderRequest r;
        r.Mode = RenderMode::FullSize;
        r.Source = photo;
        r.Target = target;
        r.Threads = threads;
        r.ShowProgress = true;
        return Render(lens, host, r);
    }
};

// A photo with a smooth pattern in every channel, so every sample position shows.
inline TestImage PatternPhoto(int width, int height, int bytesPerPixel) {
    TestImage img(width, height, bytesPerPixel);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            if (bytesPerPixel == 6)
                img.Set16(c, r, static_cast<std::uint16_t>(c * 997 % 65536), static_cast<std::uint16_t>(r * 331),
                          static_cast<std::uint16_t>((c + r) * 101));
            else
                img.Set8(c, r, static_cast<std::uint8_t>(c * 7), static_cast<std::uint8_t>(r * 3),
                         static_cast<std::uint8_t>(c + r));
        }
    return img;
}

}  // namespace kelvaro::testing
