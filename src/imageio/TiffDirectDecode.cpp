#include "imageio/TiffDirectDecode.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "imageio/PhotoDecoder.h"
#include "imageio/SharedRows.h"
#include "imageio/TiffMessages.h"

namespace kelvaro {
namespace {

struct OpenTiff {
    TIFF* Tiff = nullptr;
    ~OpenTiff() {
        if (Tiff) TIFFClose(Tiff);
    }
};

template <typename T>
T Field(TIFF* tiff, ttag_t tag, T fallback) {
    T value = fallback;
    return TIFFGetFieldDefaulted(tiff, tag, &value) == 1 ? value : fallback;
}

bool Decode(TIFF* tiff, const TiffMessages& heard, int sharedMemory, std::uint64_t memoryLimitBytes,
            const RowsAhead* ahead, bool& told, DirectDecode& result) {
    std::uint32_t width = 0, height = 0;
    if (TIFFIsTiled(tiff) || !TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        return false;
    const auto bits = Field<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    if (Field<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) != 3 || (bits != 8 && bits != 16) ||
        Field<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, 0) != PHOTOMETRIC_RGB ||
        Field<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG, 0) != PLANARCONFIG_CONTIG ||
        Field<std::uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) != SAMPLEFORMAT_UINT ||
        Field<std::uint16_t>(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) != ORIENTATION_TOPLEFT)
        return false;
    const int bitsPerPixel = 3 * bits;
    if (DecodingMemoryNeed(width, height, bitsPerPixel, bitsPerPixel) > memoryLimitBytes) return false;
    const std::uint64_t rowBytes = std::uint64_t{width} * bitsPerPixel / 8;
    const std::uint64_t pitch = (rowBytes + 3) & ~std::uint64_t{3};  // FreeImage's row alignment
    if (static_cast<std::uint64_t>(TIFFScanlineSize64(tiff)) != rowBytes) return false;
    const auto rowsPerStrip = std::min(Field<std::uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP, height), height);
    if (rowsPerStrip == 0) return false;

    result.Width = width;
    result.Height = height;
    result.Pitch = static_cast<std::uint32_t>(pitch);
    result.BitsPerPixel = static_cast<std::uint32_t>(bitsPerPixel);
    result.DecodedDepth = bits == 8 ? "24-bit RGB" : "48-bit RGB";
    SharedRows shared;
    if (!shared.Open(sharedMemory, result, ahead, told)) return false;
    std::uint8_t* const bits0 = shared.Bits();

    // Strips land in place when rows carry no padding, else go through one strip's buffer.
    std::vector<std::uint8_t> strip(pitch == rowBytes ? 0 : static_cast<std::size_t>(rowBytes * rowsPerStrip));
    const std::uint32_t strips = TIFFNumberOfStrips(tiff);
    for (std::uint32_t s = 0; s < strips; ++s) {
        const std::uint32_t first = s * rowsPerStrip;
        if (first >= height) break;
        const std::uint32_t rows = std::min(rowsPerStrip, height - first);
        const tmsize_t want = static_cast<tmsize_t>(rowBytes * rows);
        std::uint8_t* into = strip.empty() ? bits0 + first * pitch : strip.data();
        if (TIFFReadEncodedStrip(tiff, s, into, want) != want || heard.HeardAnything()) return false;
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::uint8_t* row = bits0 + (first + r) * pitch;
            if (!strip.empty()) std::memcpy(row, strip.data() + r * rowBytes, static_cast<std::size_t>(rowBytes));
            // 8-bit pixels are kept blue first.
            if (bits == 8)
                for (std::uint8_t* p = row; p < row + rowBytes; p += 3) std::swap(p[0], p[2]);
        }
        shared.Arrived(first + rows);
    }
    return true;
}

}  // namespace

DirectDecode DecodeTiffInto(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes) {
    return DecodeTiffRowsAhead(path, sharedMemory, memoryLimitBytes, {});
}

DirectDecode DecodeTiffRowsAhead(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                                 const RowsAhead& ahead) {
    DirectDecode result;
    bool told = false;
    // Any complaint, even a warning, sends the file to FreeImage, which gives its own answer.
    const TiffMessages heard(TiffWarnings::All);
    {
        OpenTiff open;
        open.Tiff = TIFFOpen(path.c_str(), "rm");  // read, not mapped: the file stays out of this process's memory
        if (open.Tiff != nullptr && !heard.HeardAnything())
            result.Decoded =
                Decode(open.Tiff, heard, sharedMemory, memoryLimitBytes, ahead ? &ahead : nullptr, told, result);
    }
    result.Told = told;
    return result;
}

}  // namespace kelvaro
