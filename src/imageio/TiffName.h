#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaro {

// True when the file's own extension is .tif or .tiff in any case: a.tif and a.TIFF pass,
// a.jpg, a.tif.jpg and scans.tiff/a.jpg do not. Only the last component counts, so a
// folder's name never decides the format of the files in it. The format a result is
// written in follows this.
bool IsTiffName(std::string_view name);

// True when the file's first bytes are those of a TIFF (classic or BigTIFF, either byte
// order): what a photo is, whatever it is called.
bool IsTiffFile(const std::string& path);
// The same for the first `size` bytes of a file in memory.
bool IsTiffStart(const unsigned char* start, std::size_t size);

}  // namespace kelvaro
