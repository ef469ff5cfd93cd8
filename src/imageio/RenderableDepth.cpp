/*
 * Brings FreeImage bitmaps to the two depths the renderer takes. MakeRenderable names the decoded
 * depth, refuses types RenderableBitsPerPixel gives 0 for, passes 24-bit non-CMYK and 48-bit RGB
 * through untouched, and converts the rest: CMYK by its own separation, everything else through
 * ConvertTo24Bits or ConvertTo48Bits. DescribeDepth supplies the wording used both in the result
 * and in refusal messages.
 */
#include "imageio/RenderableDepth.h"

#include <FreeImage.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "imageio/BitmapOperations.h"

namespace kelvaro {
namespace {

const char* ColourName(FREE_IMAGE_COLOR_TYPE colourType) {
    switch (colourType) {
    case FIC_MINISBLACK:
    case FIC_MINISWHITE: return "grey";
    case FIC_PALETTE: return "palette";
    case FIC_RGB: return "RGB";
    case FIC_RGBALPHA: return "RGBA";
    case FIC_CMYK: return "CMYK";
    }
    // Reached for any colour type the switch does not list.
    return "colour";
}

// The same separation libtiff applies when it turns CMYK into RGB itself, so the strip
// and the tile layouts of one CMYK file come out alike (FreeImage gets tiles wrong unless
// it hands over the raw inks).
template <typename Sample>
void CmykToRgb(const Sample* cmyk, Sample* red, Sample* green, Sample* blue) {
    constexpr std::uint32_t full = sizeof(Sample) == 1 ? 255u : 65535u;
    // keep is the light the black ink leaves. In 8 bits, C=0, M=255, Y=255, K=0 gives red
    // 255*255/255 = 255 and green and blue 0; with K=128, keep is 127 and red 255*127/255 = 127.
    // The product stays below 2^32 even at 16 bits (65535*65535).
    const std::uint32_t keep = full - cmyk[3];
    *red = static_cast<Sample>((full - cmyk[0]) * keep / full);
    *green = static_cast<Sample>((full - cmyk[1]) * keep / full);
    *blue = static_cast<Sample>((full - cmyk[2]) * keep / full);
}

Bitmap Cmyk32To24(const Bitmap& cmyk) {
    const int width = cmyk.Width();
    const int height = cmyk.Height();
    Bitmap rgb = AllocateBitmap24(width, height);
    // An empty bitmap on allocation failure; MakeRenderable turns it into the refusal.
    if (!rgb) return rgb;
    for (int y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(cmyk.Handle(), y);
        BYTE* out = FreeImage_GetScanLine(rgb.Handle(), y);
        // The source holds four bytes per pixel, C, M, Y, K; the FI_RGBA offsets put each channel
        // where FreeImage's 24-bit layout on this platform expects it.
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            CmykToRgb<BYTE>(in, &out[FI_RGBA_RED], &out[FI_RGBA_GREEN], &out[FI_RGBA_BLUE]);
        }
    }
    return rgb;
}

Bitmap Cmyk64To48(const Bitmap& cmyk) {
    const int width = cmyk.Width();
    const int height = cmyk.Height();
    Bitmap rgb(FreeImage_AllocateT(FIT_RGB16, width, height));
    if (!rgb) return rgb;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const WORD*>(FreeImage_GetScanLine(cmyk.Handle(), y));
        auto* out = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(rgb.Handle(), y));
        // in moves four samples per pixel while out is indexed per whole FIRGB16 pixel.
        for (int x = 0; x < width; ++x, in += 4) CmykToRgb<WORD>(in, &out[x].red, &out[x].green, &out[x].blue);
    }
    return rgb;
}

bool IsCmyk(const Bitmap& image) { return FreeImage_GetColorType(image.Handle()) == FIC_CMYK; }

}  // namespace

std::string DescribeDepth(const Bitmap& image) {
    if (!image) return "no image";
    const std::string bits = std::to_string(image.BitsPerPixel()) + "-bit ";
    switch (FreeImage_GetImageType(image.Handle())) {
    case FIT_BITMAP: return bits + ColourName(FreeImage_GetColorType(image.Handle()));
    case FIT_UINT16: return bits + "grey";
    case FIT_INT16: return bits + "signed grey";
    case FIT_UINT32: return bits + "integer grey";
    case FIT_INT32: return bits + "signed integer grey";
    case FIT_FLOAT: return bits + "floating-point grey";
    case FIT_DOUBLE: return bits + "double-precision grey";
    case FIT_COMPLEX: return bits + "complex";
    case FIT_RGB16: return bits + "RGB";
    // Raw 16-bit CMYK arrives as RGBA16 marked CMYK, so only the colour type tells the two apart.
    case FIT_RGBA16: return bits + (IsCmyk(image) ? "CMYK" : "RGBA");
    case FIT_RGBF: return bits + "floating-point RGB";
    case FIT_RGBAF: return bits + "floating-point RGBA";
    case FIT_UNKNOWN: break;
    }
    return bits + "unknown";
}

int RenderableBitsPerPixel(int imageType, int bitsPerPixel) {
    switch (imageType) {
    // Any standard bitmap of 32 bits or fewer becomes 24-bit; a wider one is refused.
    case FIT_BITMAP: return bitsPerPixel <= 32 ? 24 : 0;
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16: return 48;
    default: return 0;
    }
}

RenderableDepth MakeRenderable(Bitmap decoded) {
    RenderableDepth result;
    result.DecodedDepth = DescribeDepth(decoded);
    if (!decoded) {
        result.Refusal = "there is no image to convert";
        return result;
    }
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(decoded.Handle());
    const int bpp = decoded.BitsPerPixel();
    const bool cmyk = IsCmyk(decoded);

    if (RenderableBitsPerPixel(type, bpp) == 0) {
        result.Refusal = "its pixels are " + result.DecodedDepth +
                         ", which has no fixed black and white to map onto 8 or 16 bits per channel without "
                         "guessing; save it with 8 or 16 bits per channel";
        return result;
    }
    // These move the bitmap over without a copy and leave Converted false; the !cmyk test keeps a
    // 24-bit bitmap marked CMYK from passing as RGB.
    if ((type == FIT_BITMAP && bpp == 24 && !cmyk) || type == FIT_RGB16) {
        result.Image = std::move(decoded);
        return result;
    }

    if (type == FIT_BITMAP) {
        // Only 32-bit CMYK uses the separation above; palette, grey, 16-bit and 32-bit RGBA
        // bitmaps go through ConvertTo24Bits, which drops alpha.
        result.Image = cmyk && bpp == 32 ? Cmyk32To24(decoded) : ConvertTo24Bits(decoded);
    } else if (type == FIT_RGBA16 && cmyk) {
        result.Image = Cmyk64To48(decoded);
    } else {
        // What remains here is 16-bit grey and non-CMYK 64-bit RGBA.
        result.Image = ConvertTo48Bits(decoded);
    }
    result.Converted = true;
    // Converted stays true on failure too; the empty Image and the Refusal mark it.
    if (!result.Image) result.Refusal = "converting its " + result.DecodedDepth + " pixels failed (out of memory?)";
    return result;
}

}  // namespace kelvaro
