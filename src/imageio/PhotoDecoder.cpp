#include "imageio/PhotoDecoder.h"

#include <FreeImage.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "imageio/DeclaredSizeGuard.h"
#include "imageio/DecodeDamage.h"
#include "imageio/DeliveredRows.h"
#include "imageio/FreeImageMessages.h"
#include "imageio/RenderableDepth.h"
#include "imageio/TiffLayout.h"

namespace kelvaro {
namespace {

int LoadFlags(FREE_IMAGE_FORMAT format) {
    // A TIFF is asked for its raw inks: FreeImage's own CMYK conversion garbles tiled
    // files, so RenderableDepth converts every CMYK TIFF the same way instead.
    return format == FIF_TIFF ? (JPEG_ACCURATE | TIFF_CMYK) : JPEG_ACCURATE;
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
        result.Error = "the file is not in an image format that can be read (JPG or TIFF expected)";
        return result;
    }

    result.Error = GuardDeclaredSize(path, memoryLimitBytes);
    if (!result.Error.empty()) return result;

    Bitmap decoded(FreeImage_Load(format, path.c_str(), LoadFlags(format)));
    if (!decoded || !FreeImage_HasPixels(decoded.Handle())) {
        std::string why = messages.Summary();
        // The guard has let the picture's memory through, so FreeImage's "Memory allocation
        // failed" here means that it has no bitmap type for the file's pixel layout.
        if (format == FIF_TIFF && why.find("Memory allocation failed") != std::string::npos) {
            if (const std::optional<TiffHeader> header = ReadTiffHeader(path)) {
                result.Error = "the TIFF decoder cannot read its pixel layout (" +
                               std::to_string(header->SamplesPerPixel) + " samples of " +
                               std::to_string(header->BitsPerSample) + " bits each, photometric " +
                               std::to_string(header->Photometric) + ")";
                return result;
            }
        }
        result.Error = std::string("the ") + FreeImage_GetFormatFromFIF(format) + " decoder could not read it" +
                       (why.empty() ? std::string() : " (" + why + ")");
        return result;
    }
    if (decoded.Width() <= 0 || decoded.Height() <= 0) {
        result.Error = "the image has no pixels";
        return result;
    }

    if (format == FIF_TIFF && FreeImage_GetColorType(decoded.Handle()) == FIC_CMYK && decoded.BitsPerPixel() == 32 &&
        FreeImage_GetImageType(decoded.Handle()) == FIT_BITMAP && IsTiledTiff(path)) {
        UnswapTiledInks(decoded);
    }
    result.Camera = ReadCameraExif(decoded.Handle());
    RenderableDepth renderable = MakeRenderable(std::move(decoded));
    result.DecodedDepth = std::move(renderable.DecodedDepth);
    result.Converted = renderable.Converted;
    if (!renderable.Image) {
        result.Error = std::move(renderable.Refusal);
        return result;
    }
    result.Image = std::move(renderable.Image);
    result.Warning = PixelDamage(messages.Collected());
    if (!result.Warning.empty()) {
        // Where the decoder's data ended, counted as the direct decoders count it; the rows
        // of filler at the bottom only for a format without such a count.
        const std::optional<std::uint32_t> delivered = format == FIF_JPEG   ? JpegRowsDeliveredIn(path)
                                                       : format == FIF_TIFF ? TiffRowsDeliveredIn(path)
                                                                            : std::nullopt;
        const auto height = static_cast<std::uint32_t>(result.Image.Height());
        result.MissingRows = delivered ? static_cast<int>(height - std::min(height, *delivered))
                                       : RowsOfFillAtBottom(result.Image, DecoderFillByte(format));
    }
    return result;
}

}  // namespace kelvaro
