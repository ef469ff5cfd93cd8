#pragma once
// Rows at the top of a photo that its decoder reads from data the file really holds, found
// by a pass of the decoder FreeImage uses (libjpeg, libtiff) that keeps no pixels. FreeImage
// fills what it could not read without saying where; this pass says it the same way the
// direct decoders (JpegDirectDecode, TiffDirectDecode) do, so one rule judges every photo.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvaro {

// nullopt when the file cannot be opened by that decoder at all.
std::optional<std::uint32_t> JpegRowsDeliveredIn(const std::string& path);
// Rows down to the first strip (or row of tiles) libtiff gives up on.
std::optional<std::uint32_t> TiffRowsDeliveredIn(const std::string& path);

}  // namespace kelvaro
