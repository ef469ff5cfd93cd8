#include "imageio/BitmapOperations.h"

#include <FreeImage.h>

#include <cstring>

namespace kelvaro {

Bitmap CloneBitmap(const Bitmap& image) { return image ? Bitmap(FreeImage_Clone(image.Handle())) : Bitmap(); }

Bitmap ConvertTo24Bits(const Bitmap& image) {
    return image ? Bitmap(FreeImage_ConvertTo24Bits(image.Handle())) : Bitmap();
}

Bitmap ConvertTo48Bits(const Bitmap& image) {
    return image ? Bitmap(FreeImage_ConvertToType(image.Handle(), FIT_RGB16, TRUE)) : Bitmap();
}

Bitmap AllocateBitmap24(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Bitmap image(FreeImage_Allocate(width, height, 24, 0, 0, 0));
    if (image) {
        const ImageBuffer pixels = image.Pixels();
        std::memset(pixels.Bits, 0, static_cast<std::size_t>(pixels.Pitch) * pixels.Height);
    }
    return image;
}

Bitmap RescaleBicubic(const Bitmap& image, int width, int height) {
    if (!image || width <= 0 || height <= 0) return {};
    if (image.BitsPerPixel() < 8) {
        const Bitmap grey(FreeImage_ConvertToGreyscale(image.Handle()));
        return grey ? Bitmap(FreeImage_Rescale(grey.Handle(), width, height, FILTER_BICUBIC)) : Bitmap();
    }
    return Bitmap(FreeImage_Rescale(image.Handle(), width, height, FILTER_BICUBIC));
}

Bitmap CropBitmap(const Bitmap& image, const CropRect& rect) {
    const int width = image.Width();
    const int height = image.Height();
    if (!image || rect.Left < 0 || rect.Top < 0 || rect.Right > width || rect.Bottom > height ||
        rect.Left >= rect.Right || rect.Top >= rect.Bottom) {
        return {};
    }
    // FreeImage counts rows from the visual top, which is the last row in memory; our
    // memory starts with the top row, so the rows are counted from the other end.
    return Bitmap(FreeImage_Copy(image.Handle(), rect.Left, height - rect.Bottom, rect.Right, height - rect.Top));
}

bool FlipVertical(Bitmap& image) { return image && FreeImage_FlipVertical(image.Handle()) == TRUE; }

}  // namespace kelvaro
