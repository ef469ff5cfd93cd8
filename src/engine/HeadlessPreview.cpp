/*
 * Renders a preview of the photo into a zeroed buffer owned by the result, 3 bytes per pixel,
 * sized by PreviewDimensions from the photo and the requested size, and passes that buffer to
 * Render as the target.
 */
#include "engine/HeadlessPreview.h"

namespace kelvaro {

namespace {

constexpr int kPreviewBytesPerPixel = 3;

}  // namespace

HeadlessPreview RenderHeadlessPreview(const PreparedLens& lens, const Corrections& values, const ImageBuffer& photo,
                                      int size, RenderMode mode) {
    HeadlessPreview preview;
    int width = 0, height = 0;
    PreviewDimensions(photo.Width, photo.Height, size, width, height);
    preview.Pixels.assign(static_cast<size_t>(width) * height * kPreviewBytesPerPixel, 0);
    // Rows are packed: the stride is width * 3 with no padding.
    preview.Target = {preview.Pixels.data(), width, height, kPreviewBytesPerPixel, width * kPreviewBytesPerPixel};
    RenderRequest request;
    request.Mode = mode;
    request.Source = photo;
    request.Target = preview.Target;
    request.PreviewSize = size;
    preview.Result = Render(lens, values, request);
    return preview;
}

}  // namespace kelvaro
