#pragma once
// A look at a TIFF's first directory without decoding it: the declared size, read before
// any pixel is, and the layout. FreeImage's own header-only load of a TIFF reads freed
// memory when the file carries an ICC profile, and FreeImage 3.18 reads the inks of a tiled
// 8-bit CMYK TIFF into other byte positions than those of a striped one (it swaps them as
// if they were red and blue) without saying how the file was laid out.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvaro {

struct TiffHeader {
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
    int BitsPerSample = 1;  // the first sample's, as the format allows them to differ
    int SamplesPerPixel = 1;
    bool Tiled = false;
    // What the decoder sets its buffers up by (0 where the file leaves a tag out).
    std::uint64_t TileWidth = 0;
    std::uint64_t TileLength = 0;
    std::uint64_t RowsPerStrip = 0;  // 0: the whole picture is one strip
    int Compression = 1;             // 1 none, 5 LZW, 7 JPEG, 8 Deflate, 32773 PackBits, ...
    int Photometric = -1;
};

// nullopt when the file is not a TIFF (classic or BigTIFF) with a readable first directory.
std::optional<TiffHeader> ReadTiffHeader(const std::string& path);
bool IsTiledTiff(const std::string& path);

}  // namespace kelvaro
