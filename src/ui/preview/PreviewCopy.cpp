/*
 * Copies a decoded picture into a screen image row by row, over the overlap of their sizes, moving
 * three bytes a pixel in their stored order.
 */
#include "ui/preview/PreviewCopy.h"

#include <algorithm>

namespace kelvaro {

void CopyToPreview(const Bitmap& image, QImage& preview) {
    const ImageBuffer source = image.Pixels();
    const int width = std::min(source.Width, preview.width());
    const int height = std::min(source.Height, preview.height());
    // Destination stride per pixel: a 32-bit depth gives 4.
    const int depth = preview.depth() / 8;
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* from = source.Bits + static_cast<std::ptrdiff_t>(r) * source.Pitch;
        std::uint8_t* to = preview.scanLine(r);
        for (int c = 0; c < width; ++c, from += source.BytesPerPixel, to += depth) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

}  // namespace kelvaro
