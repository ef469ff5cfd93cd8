#include "imageio/PhotoDecoder.h"

#include <FreeImage.h>

#include <cstdio>
#include <utility>

#include "imageio/FreeImageMessages.h"
#include "imageio/RenderableDepth.h"
#include "imageio/TiffLayout.h"

namespace kelvaro {
namespace {

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

int LoadFlags(FREE_IMAGE_FORMAT format) {
    // A TIFF is asked for its raw inks: FreeImage's own CMYK conversion garbles tiled
    // files, so RenderableDepth converts every CMYK TIFF the same way instead.
    return format == FIF_TIFF ? (JPEG_ACCURATE | TIFF_CMYK) : JPEG_ACCURATE;
}

// Empty when the declared size fits, else the reason for refusing the file.
std::string CheckDeclaredSize(FREE_IMAGE_FORMAT format, const std::string& path, std::uint64_t memoryLimitBytes) {
    if (!FreeImage_FIFSupportsNoPixels(format)) return {};  // the helper's address-space limit still holds
    const Bitmap header(FreeImage_Load(format, path.c_str(), LoadFlags(format) | FIF_LOAD_NOPIXELS));
    if (!header) return {};  // the full load below reports what is wrong with the file
    const std::uint64_t width = FreeImage_GetWidth(header.Handle());
    const std::uint64_t height = FreeImage_GetHeight(header.Handle());
    const int bpp = header.BitsPerPixel();
    if (width == 0 || height == 0) return "the image declares no pixels";
    const int renderableBpp = RenderableBitsPerPixel(FreeImage_GetImageType(header.Handle()), bpp);
    const std::uint64_t need = DecodingMemoryNeed(width, height, bpp, renderableBpp);
    if (need <= memoryLimitBytes) return {};
    return "the image declares " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, which would need " + Megabytes(need) + " of memory to decode, more than the limit of " +
           Megabytes(memoryLimitBytes);
}

// Puts the inks of a tiled 8-bit CMYK TIFF where a striped file has them (cyan first):
// FreeImage stored them swapped as if they were red and blue.
void UnswapTiledInks(const Bitmap& image) {
    const int width = image.Width();
    for (int y = 0; y < image.Height(); ++y) {
        BYTE* pixel = FreeImage_GetScanLine(image.Handle(), y);
        for (int x = 0; x < width; ++x, pixel += 4) std::swap(pixel[0], pixel[2]);
    }
}

}  // namespace

std::uint64_t DecodingMemoryNeed(std::uint64_t width, std::uint64_t height, int decodedBitsPerPixel,
                                 int renderableBitsPerPixel) {
    const std::uint64_t pixels = width * height;
    const std::uint64_t decoded = pixels * static_cast<std::uint64_t>(decodedBitsPerPixel) / 8;
    const std::uint64_t renderable = pixels * static_cast<std::uint64_t>(renderableBitsPerPixel) / 8;
    // The decoded bitmap, its converted copy and the shared copy handed to the program.
    return decoded + renderable + (decodedBitsPerPixel == renderableBitsPerPixel ? 0 : renderable);
}

DecodedPhoto DecodePhotoFile(const std::string& path, std::uint64_t memoryLimitBytes) {
    DecodedPhoto result;
    FreeImageMessages messages;

    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        result.error = "the file is not in an image format that can be read (JPG or TIFF expected)";
        return result;
    }

    result.error = CheckDeclaredSize(format, path, memoryLimitBytes);
    if (!result.error.empty()) return result;

    Bitmap decoded(FreeImage_Load(format, path.c_str(), LoadFlags(format)));
    if (!decoded || !FreeImage_HasPixels(decoded.Handle())) {
        const std::string why = messages.Summary();
        result.error = std::string("the ") + FreeImage_GetFormatFromFIF(format) + " decoder could not read it" +
                       (why.empty() ? std::string() : " (" + why + ")");
        return result;
    }
    if (decoded.Width() <= 0 || decoded.Height() <= 0) {
        result.error = "the image has no pixels";
        return result;
    }

    if (format == FIF_TIFF && FreeImage_GetColorType(decoded.Handle()) == FIC_CMYK && decoded.BitsPerPixel() == 32 &&
        FreeImage_GetImageType(decoded.Handle()) == FIT_BITMAP && IsTiledTiff(path)) {
        UnswapTiledInks(decoded);
    }
    RenderableDepth renderable = MakeRenderable(std::move(decoded));
    result.decodedDepth = std::move(renderable.decodedDepth);
    result.converted = renderable.converted;
    if (!renderable.image) {
        result.error = std::move(renderable.refusal);
        return result;
    }
    result.image = std::move(renderable.image);
    result.warning = messages.Summary();
    return result;
}

}  // namespace kelvaro
