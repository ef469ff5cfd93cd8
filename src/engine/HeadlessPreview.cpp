#include "engine/HeadlessPreview.h"

namespace kelvaro {

namespace {

constexpr int kPreviewBytesPerPixel = 3;
// The preview sits this far inside its pretend control, so the frame's 8-pixel
// minimum bars never cut into the picture.
constexpr int kMargin = 8;

}  // namespace

HeadlessPreview RenderHeadlessPreview(const PreparedLens& lens, const Corrections& values, const ImageBuffer& photo,
                                      int size, RenderMode mode) {
    HeadlessPreview preview;
    int width = 0, height = 0;
    PreviewDimensions(photo.Width, photo.Height, size, width, height);
    preview.Pixels.assign(static_cast<size_t>(width) * height * kPreviewBytesPerPixel, 0);
    preview.Target = {preview.Pixels.data(), width, height, kPreviewBytesPerPixel, width * kPreviewBytesPerPixel};
    RenderRequest request;
    request.Mode = mode;
    request.Source = photo;
    request.Target = preview.Target;
    request.PreviewSize = size;
    preview.Result = Render(lens, values, request);
    return preview;
}

CropRect AutomaticCrop(const CoveredArea& covered, int previewWidth, int previewHeight, int W, int H) {
    const PixelRect display{kMargin, kMargin, kMargin + previewWidth, kMargin + previewHeight};
    const int controlWidth = previewWidth + 2 * kMargin;
    const CropFramePlacement frame = PlaceFrameOverCoveredArea(covered, previewHeight, display, controlWidth);
    CropOpening opening;
    opening.ControlWidth = controlWidth;
    opening.PanelLeftWidth = frame.PanelLeftWidth;
    opening.PanelRightWidth = controlWidth - frame.PanelRightLeft;
    opening.PanelTopHeight = frame.PanelTopHeight;
    opening.PanelBottomTop = frame.PanelBottomTop;
    return MapCropFrameToOutput(opening, display, W, H);
}

}  // namespace kelvaro
