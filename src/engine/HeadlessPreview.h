#pragma once
// Rendering without windows, for kelvaro-cli and the tests: a preview into a
// buffer of its own, and the crop that the window's automatic frame would give.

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

// The part of a W x H full-size result inside the frame that the window would
// place automatically over this covered area of a previewWidth x previewHeight
// preview (shown with room around it for the frame's bars).
CropRect AutomaticCrop(const CoveredArea& covered, int previewWidth, int previewHeight, int W, int H);

}  // namespace kelvaro
