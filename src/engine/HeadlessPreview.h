#pragma once
// Rendering without windows, for kelvaro-cli and the tests: a preview into a
// buffer of its own.

#include <cstdint>
#include <vector>

#include "engine/Render.h"

namespace kelvaro {

// A preview (or quick pass) of the photo at `size` on its long side, 3 bytes per pixel.
struct HeadlessPreview {
    std::vector<std::uint8_t> Pixels;
    ImageBuffer Target;
    RenderResult Result;
};

HeadlessPreview RenderHeadlessPreview(const PreparedLens& lens, const Corrections& values, const ImageBuffer& photo,
                                      int size, RenderMode mode = RenderMode::Preview);

}  // namespace kelvaro
