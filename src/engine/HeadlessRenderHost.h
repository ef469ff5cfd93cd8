#pragma once
// Rendering without windows, for kelvaro-cli and the tests: a host whose values
// are a plain snapshot, a preview into a buffer of its own, and the crop that
// the window's automatic frame would give.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Render.h"

namespace kelvaro {

class HeadlessRenderHost : public RenderHost {
public:
    Corrections values;
    // Runs where a window would handle its input; tests change values here.
    std::function<void()> onPendingMessages;
    // Told every progress value of a full-size render.
    std::function<void(int)> onProgress;
    std::vector<int> progress;
    bool stop = false;

    void ProcessPendingMessages() override;
    Corrections CurrentCorrections() override { return values; }
    void SetProgress(int percent) override;
    bool StopRequested() override { return stop; }
};

// A preview (or quick pass) of the photo at `size` on its long side, 3 bytes per pixel.
struct HeadlessPreview {
    std::vector<std::uint8_t> Pixels;
    ImageBuffer Target;
    RenderResult Result;
};

HeadlessPreview RenderHeadlessPreview(LensModel& lens, RenderHost& host, const ImageBuffer& photo, int size,
                                      RenderMode mode = RenderMode::Preview);

// The part of a W x H full-size result inside the frame that the window would
// place automatically over this covered area of a previewWidth x previewHeight
// preview (shown with room around it for the frame's bars).
CropRect AutomaticCrop(const CoveredArea& covered, int previewWidth, int previewHeight, int W, int H);

}  // namespace kelvaro
