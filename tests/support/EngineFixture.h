#pragma once
// Renders as the tests ask for them: the lens prepared for the values of each
// render, as every caller of the engine does, and the progress kept.

#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineSetup.h"
#include "engine/HeadlessPreview.h"
#include "engine/PreparedLens.h"
#include "engine/Render.h"
#include "support/TestImage.h"

namespace kelvaro::testing {

// One render of `request` with the lens prepared for `values` and the request's photo.
inline RenderResult RenderWith(const Corrections& values, const RenderRequest& request,
                               const RenderControl& control = {}) {
    const PreparedLens lens(LensKeyFor(values, request.Source.Width, request.Source.Height));
    return Render(lens, values, request, control);
}

struct EngineFixture : ::testing::Test {
    Corrections values;
    std::vector<int> progress;  // of the full-size renders, in order

    HeadlessPreview Preview(const ImageBuffer& photo, int size = 200, RenderMode mode = RenderMode::Preview) {
        const PreparedLens lens(LensKeyFor(values, photo.Width, photo.Height));
        return RenderHeadlessPreview(lens, values, photo, size, mode);
    }

    RenderResult FullSize(const ImageBuffer& photo, const ImageBuffer& target, int threads = 0) {
        RenderRequest r;
        r.Mode = RenderMode::FullSize;
        r.Source = photo;
        r.Target = target;
        r.Threads = threads;
        r.ShowProgress = true;
        RenderControl control;
        control.Progress = [this](int percent) { progress.push_back(percent); };
        return RenderWith(values, r, control);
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
