/*
 * A RenderHost without a window. It records what a window would show (the preview buffer, how
 * often it was displayed, the crop frame's placement, progress values and status) so callers can
 * read them back, and forwards pending-message and progress events to optional callbacks.
 */
#include "engine/HeadlessRenderHost.h"

namespace kelvaro {

constexpr int kPreviewBytesPerPixel = 3;

void HeadlessRenderHost::ProcessPendingMessages() {
    if (onPendingMessages) onPendingMessages();
}

ImageBuffer HeadlessRenderHost::OpenPreviewTarget(int width, int height) {
    previewWidth = width;
    previewHeight = height;
    // The buffer is refilled with zeros on each open.
    preview.assign(static_cast<size_t>(width) * height * kPreviewBytesPerPixel, 0);
    previewOpen = true;
    return {preview.data(), width, height, kPreviewBytesPerPixel, width * kPreviewBytesPerPixel};
}

PixelRect HeadlessRenderHost::DisplayPreview() {
    ++displayCount;
    // The preview sits kMargin in from the control's top-left corner, leaving room for the frame's
    // bars.
    return {kMargin, kMargin, kMargin + previewWidth, kMargin + previewHeight};
}

void HeadlessRenderHost::PlaceCropFrame(const CropFramePlacement& placement) {
    frame = placement;
    frameAvailable = true;
}

void HeadlessRenderHost::SetProgress(int percent) {
    // Every value is kept in order, and BeginFullSize clears the list.
    progress.push_back(percent);
    if (onProgress) onProgress(percent);
}

void HeadlessRenderHost::BeginFullSize() {
    status = "Processing....";
    progress.clear();
}

CropOpening HeadlessRenderHost::CurrentCropOpening() {
    CropOpening opening;
    opening.ControlWidth = PreviewControlWidth();
    if (!frameAvailable) {
        // No frame placed yet: the bars lie around the whole control.
        opening.PanelBottomTop = previewHeight + 2 * kMargin;
        return opening;
    }
    opening.PanelLeftWidth = frame.PanelLeftWidth;
    // The right panel's width runs from the frame's right edge to the control's right edge.
    opening.PanelRightWidth = opening.ControlWidth - frame.PanelRightLeft;
    opening.PanelTopHeight = frame.PanelTopHeight;
    opening.PanelBottomTop = frame.PanelBottomTop;
    return opening;
}

}  // namespace kelvaro
