#pragma once
// A render host without windows, for kelvaro-cli and the tests: the preview is
// a plain buffer shown at its own size with a margin around it, and the crop
// frame is just the last placement a preview asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/RenderHost.h"

namespace kelvaro {

class HeadlessRenderHost : public RenderHost {
public:
    // The preview sits this far inside the preview "control", so the frame's
    // 8-pixel minimum bars never cut into the picture.
    static constexpr int kMargin = 8;

    Corrections values;
    bool cropToFrame = false;
    // Runs where a window would handle its input; tests change values here.
    std::function<void()> onPendingMessages;
    // Told every progress value of a full-size render.
    std::function<void(int)> onProgress;

    // What the render left behind.
    std::vector<std::uint8_t> preview;
    int previewWidth = 0;
    int previewHeight = 0;
    bool previewOpen = false;
    int displayCount = 0;
    CropFramePlacement frame{};
    bool frameAvailable = false;
    std::vector<int> progress;
    std::string status;

    void ProcessPendingMessages() override;
    Corrections CurrentCorrections() override { return values; }
    ImageBuffer OpenPreviewTarget(int width, int height) override;
    void ClosePreviewTarget() override { previewOpen = false; }
    PixelRect DisplayPreview() override;
    int PreviewControlWidth() override { return previewWidth + 2 * kMargin; }
    void PlaceCropFrame(const CropFramePlacement& placement) override;
    void BeginFullSize() override;
    void SetProgress(int percent) override;
    void EndFullSize() override { status = "Image saved"; }
    bool CropToFrame() override { return cropToFrame; }
    CropOpening CurrentCropOpening() override;
};

}  // namespace kelvaro
