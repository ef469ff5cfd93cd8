#pragma once
// A look at a TIFF's first directory without decoding it. FreeImage 3.18 reads the inks of
// a tiled 8-bit CMYK TIFF into other byte positions than those of a striped one (it swaps
// them as if they were red and blue), and it does not say how the file was laid out.

#include <string>

namespace kelvaro {

// True when the file is a TIFF (classic or BigTIFF) whose first image is stored in tiles.
bool IsTiledTiff(const std::string& path);

}  // namespace kelvaro
