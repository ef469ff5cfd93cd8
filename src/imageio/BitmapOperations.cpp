/*
 * Wraps FreeImage whole-image operations so that each result is a new owned Bitmap, empty when the
 * input is empty, an argument is out of range or FreeImage returns nothing. ReduceByAveraging
 * allocates the smaller bitmap of matching depth and hands both pixel buffers to AverageBlocks.
 * AverageBlocks sums one output row's worth of source rows into per-column totals, then divides
 * each block's total by its pixel count. CropBitmap turns top-down rectangle rows into FreeImage's
 * bottom-up row numbers.
 */
#include "imageio/BitmapOperations.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
        // Pitch times height clears every row together with its padding bytes, so the whole image
        // starts black.
        std::memset(pixels.Bits, 0, static_cast<std::size_t>(pixels.Pitch) * pixels.Height);
    }
    return image;
}

Bitmap RescaleBicubic(const Bitmap& image, int width, int height) {
    if (!image || width <= 0 || height <= 0) return {};
    // Below 8 bits the pixels are palette indices. The grey copy is a local Bitmap, so it is
    // unloaded on return once the rescaled result exists.
    if (image.BitsPerPixel() < 8) {
        const Bitmap grey(FreeImage_ConvertToGreyscale(image.Handle()));
        return grey ? Bitmap(FreeImage_Rescale(grey.Handle(), width, height, FILTER_BICUBIC)) : Bitmap();
    }
    return Bitmap(FreeImage_Rescale(image.Handle(), width, height, FILTER_BICUBIC));
}

namespace {

// Rows are summed first, column by column in one straight run the compiler widens, and
// the blocks are cut from the column sums once per output row.
template <typename Channel>
void AverageBlocks(const ImageBuffer& from, const ImageBuffer& to, int factor) {
    constexpr int kChannels = 3;
    // One running sum per channel value of a source row: a row 10 pixels wide needs 30 sums.
    const std::size_t values = static_cast<std::size_t>(from.Width) * kChannels;
    std::vector<std::uint32_t> columnSums(values);
    for (int y = 0; y < to.Height; ++y) {
        std::fill(columnSums.begin(), columnSums.end(), 0u);
        const int firstRow = y * factor;
        // The last band of rows may be short: with a height of 10 and a factor of 4, output row 2
        // starts at row 8 and sums only 2 rows.
        const int rows = std::min(factor, from.Height - firstRow);
        for (int r = firstRow; r < firstRow + rows; ++r) {
            const auto* in = reinterpret_cast<const Channel*>(from.Pixel(0, r));
            std::uint32_t* sum = columnSums.data();
            for (std::size_t i = 0; i < values; ++i) sum[i] += in[i];
        }
        auto* out = reinterpret_cast<Channel*>(to.Pixel(0, y));
        for (int block = 0; block < to.Width; ++block) {
            // The last block in a row may also be narrow: with a width of 10 and a factor of 4,
            // block 2 covers columns 8 and 9 only.
            const int columns = std::min(factor, from.Width - block * factor);
            const std::uint32_t* sum = &columnSums[static_cast<std::size_t>(block) * factor * kChannels];
            const auto count = static_cast<std::uint32_t>(rows * columns);
            for (int c = 0; c < kChannels; ++c) {
                std::uint32_t total = 0;
                for (int k = 0; k < columns; ++k) total += sum[k * kChannels + c];
                // Adding half the count rounds to the nearest value: a total of 7 over 2 pixels
                // gives (7 + 1) / 2 = 4.
                out[block * kChannels + c] = static_cast<Channel>((total + count / 2) / count);
            }
        }
    }
}

}  // namespace

Bitmap ReduceByAveraging(const Bitmap& image, int factor) {
    // The upper bound keeps the sums within 32 bits: 64 × 64 × 65535 = 268,431,360.
    if (!image || factor < 1 || factor > 64) return {};
    const ImageBuffer from = image.Pixels();
    if (from.BytesPerPixel != 3 && from.BytesPerPixel != kBytesPerPixel16) return {};
    // Rounds up so that leftover pixels still form a block: a width of 10 with a factor of 4 gives
    // 3 columns.
    const int width = (from.Width + factor - 1) / factor;
    const int height = (from.Height + factor - 1) / factor;
    Bitmap reduced(from.BytesPerPixel == 3 ? FreeImage_Allocate(width, height, 24, 0, 0, 0)
                                           : FreeImage_AllocateT(FIT_RGB16, width, height));
    if (!reduced) return {};
    // 64 x 64 pixels of 16 bits add up to well inside 32 bits.
    if (from.BytesPerPixel == 3)
        AverageBlocks<std::uint8_t>(from, reduced.Pixels(), factor);
    else
        AverageBlocks<std::uint16_t>(from, reduced.Pixels(), factor);
    return reduced;
}

// Example: in a 100-row image, the rectangle of rows 10 to 30 is passed to FreeImage as rows 70 to
// 90.
Bitmap CropBitmap(const Bitmap& image, const CropRect& rect) {
    // Width and Height are 0 for an empty image, so reading them before the emptiness test is
    // harmless.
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

// Flips in place; false for an empty image or when FreeImage reports failure.
bool FlipVertical(Bitmap& image) { return image && FreeImage_FlipVertical(image.Handle()) == TRUE; }

}  // namespace kelvaro
