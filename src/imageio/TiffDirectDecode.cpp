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

// The most a strip may take to be decoded whole; past it, rows at a time.
constexpr std::uint64_t kLargestStripBlock = std::uint64_t{4} << 20;
constexpr std::uint32_t kScanlineBlockRows = 16;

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
    // A strip is decoded whole into the block when it is of a usual size; a photo stored in
    // a few huge strips is read a block of rows at a time instead.
    const bool wholeStrips = rowsPerStrip * pitch <= kLargestStripBlock;
    const std::uint32_t blockRows = wholeStrips ? rowsPerStrip : kScanlineBlockRows;
    SharedRows shared;
    if (!shared.Open(sharedMemory, result, blockRows, ahead, told)) return false;
    std::uint8_t* const block = shared.BlockBits();

    // Strips land in place when rows carry no padding, else go through one strip's buffer.
    std::vector<std::uint8_t> strip(wholeStrips && pitch != rowBytes ? static_cast<std::size_t>(rowBytes * rowsPerStrip)
                                                                     : 0);
    for (std::uint32_t first = 0; first < height; first += blockRows) {
        const std::uint32_t rows = std::min(blockRows, height - first);
        if (wholeStrips) {
            const tmsize_t want = static_cast<tmsize_t>(rowBytes * rows);
            std::uint8_t* into = strip.empty() ? block : strip.data();
            if (TIFFReadEncodedStrip(tiff, first / rowsPerStrip, into, want) != want) return false;
            if (!strip.empty())
                for (std::uint32_t r = 0; r < rows; ++r)
                    std::memcpy(block + r * pitch, strip.data() + r * rowBytes, static_cast<std::size_t>(rowBytes));
        } else {
            for (std::uint32_t r = 0; r < rows; ++r)
                if (TIFFReadScanline(tiff, block + r * pitch, first + r, 0) != 1) return false;
        }
        if (heard.HeardAnything()) return false;
        // 8-bit pixels are kept blue first.
        if (bits == 8)
            for (std::uint32_t r = 0; r < rows; ++r)
                for (std::uint8_t* p = block + r * pitch; p < block + r * pitch + rowBytes; p += 3)
                    std::swap(p[0], p[2]);
        if (!shared.Store(first, rows)) return false;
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
