#pragma once
// Whole-image operations on owned bitmaps. Every bitmap here keeps row 0 at the top in
// memory (the photo is turned on loading and the result on saving), so rectangles are in
// the same rows the engine works in. A result that FreeImage cannot make (no memory, a
// depth it cannot convert) comes back empty.

#include "pixels/ImageBuffer.h"  // CropRect, shared with the render
#include "imageio/Bitmap.h"

namespace kelvaro {

Bitmap CloneBitmap(const Bitmap& image);
// 3 bytes per pixel: blue, green, red.
Bitmap ConvertTo24Bits(const Bitmap& image);
// 6 bytes per pixel: 16-bit red, green, blue, 8-bit channels scaled linearly to 16 bits.
Bitmap ConvertTo48Bits(const Bitmap& image);
// A 24-bit image of that size, all black.
Bitmap AllocateBitmap24(int width, int height);
// Bicubic; an image below 8 bits per pixel is made grey first, as FreeImage cannot
// filter palette indices.
Bitmap RescaleBicubic(const Bitmap& image, int width, int height);
// Each block of factor x factor pixels averaged into one (the last row and column of
// blocks over the pixels they have): the box a JPG's scaled decode gives, at one read of
// the photo, where a bicubic reduction by the same factor reads each pixel many times.
// 24- and 48-bit images, factor 1 to 64; empty otherwise.
Bitmap ReduceByAveraging(const Bitmap& image, int factor);
// Empty when the rectangle is empty or reaches outside the image.
Bitmap CropBitmap(const Bitmap& image, const CropRect& rect);
bool FlipVertical(Bitmap& image);

}  // namespace kelvaro
