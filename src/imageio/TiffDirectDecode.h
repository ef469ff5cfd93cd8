#pragma once
// A plain RGB TIFF (8 or 16 bits per channel, in strips, top row first, any
// compression libtiff reads) decoded by libtiff strip by strip straight into the
// shared memory the program reads, in the engine's layout: no bitmap in between
// and no second copy. The values are the file's own, as FreeImage would give
// them; every other TIFF, and any file libtiff complains about, is left to FreeImage.

#include <cstdint>
#include <string>

#include "imageio/DirectDecode.h"

namespace kelvaro {

DirectDecode DecodeTiffInto(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes);

// As DecodeTiffInto, for a program that reads the rows as they come (as DecodeJpegRowsAhead).
DirectDecode DecodeTiffRowsAhead(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                                 const RowsAhead& ahead);

}  // namespace kelvaro
