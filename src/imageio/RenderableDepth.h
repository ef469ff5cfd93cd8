#pragma once
// The engine renders 8-bit blue-green-red and 16-bit red-green-blue pixels only. Photos
// decoded in any other depth are converted to the nearest of the two, keeping 16-bit
// precision where the file has it; depths without a sound conversion are refused.
//
//   1-, 4-, 8-bit grey or palette, 16-bit 555/565, 24-bit, 32-bit RGB(A)  -> 24-bit
//   8-bit CMYK (read raw from TIFF)                                        -> 24-bit
//   16-bit grey, 48-bit RGB, 64-bit RGBA, 16-bit CMYK                      -> 48-bit
//   float, double, complex and 32-bit integer samples                      -> refused
// Alpha is dropped: what shows through transparent areas depends on a background the
// photo does not name, and the colour channels are what a camera recorded.

#include <string>

#include "imageio/Bitmap.h"

namespace kelvaro {

struct RenderableDepth {
    Bitmap Image;              // 24-bit or 48-bit; empty when refused
    std::string DecodedDepth;  // the depth the file decoded to, e.g. "16-bit grey"
    bool Converted = false;
    std::string Refusal;  // why no conversion was made
};

// Names a decoded depth the way a photographer would read it, e.g. "4-bit palette".
std::string DescribeDepth(const Bitmap& image);
// Bits per pixel MakeRenderable gives a bitmap of this image type and depth (24 or 48),
// or 0 when it refuses it.
int RenderableBitsPerPixel(int imageType, int bitsPerPixel);
RenderableDepth MakeRenderable(Bitmap decoded);

}  // namespace kelvaro
