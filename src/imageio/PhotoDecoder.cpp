#include "imageio/PhotoDecoder.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "imageio/FreeImageMessages.h"
#include "imageio/JpegLayout.h"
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

struct DeclaredImage {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    int bitsPerPixel = 0;
    int renderableBitsPerPixel = 0;
};

std::optional<DeclaredImage> ReadDeclaredImage(FREE_IMAGE_FORMAT format, const std::string& path) {
    if (format == FIF_JPEG) {
        const std::optional<JpegFrame> frame = ReadJpegFrame(path);
        if (!frame) return std::nullopt;
        // FreeImage decodes grey to 8 bits and colour, CMYK included, to 24.
        const int bits = frame->Components == 1 ? 8 : 24;
        return DeclaredImage{frame->Width, frame->Height, bits, 24};
    }
    if (format == FIF_TIFF) {
        const std::optional<TiffHeader> tiff = ReadTiffHeader(path);
        if (!tiff) return std::nullopt;
        const int sampleBits = std::max(tiff->BitsPerSample, 1);
        const int bits = sampleBits * std::max(tiff->SamplesPerPixel, 1);
        return DeclaredImage{tiff->Width, tiff->Height, bits, sampleBits <= 8 ? 24 : 48};
    }
    if (!FreeImage_FIFSupportsNoPixels(format)) return std::nullopt;
    const Bitmap header(FreeImage_Load(format, path.c_str(), LoadFlags(format) | FIF_LOAD_NOPIXELS));
    if (!header) return std::nullopt;
    const int bits = header.BitsPerPixel();
    return DeclaredImage{FreeImage_GetWidth(header.Handle()), FreeImage_GetHeight(header.Handle()), bits,
                         RenderableBitsPerPixel(FreeImage_GetImageType(header.Handle()), bits)};
}

// Empty when the declared size fits, else the reason for refusing the file. A file whose
// header cannot be read ahead is left to the full load, which reports what is wrong and
// stays within the helper's address-space limit.
std::string CheckDeclaredSize(FREE_IMAGE_FORMAT format, const std::string& path, std::uint64_t memoryLimitBytes) {
    const std::optional<DeclaredImage> declared = ReadDeclaredImage(format, path);
    if (!declared) return {};
    if (declared->width == 0 || declared->height == 0) return "the image declares no pixels";
    const std::uint64_t need =
        DecodingMemoryNeed(declared->width, declared->height, declared->bitsPerPixel, declared->renderableBitsPerPixel);
    if (need <= memoryLimitBytes) return {};
    return "the image declares " + std::to_string(declared->width) + " x " + std::to_string(declared->height) +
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
    result.camera = ReadCameraExif(decoded.Handle());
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
