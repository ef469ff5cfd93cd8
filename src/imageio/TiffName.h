#pragma once

#include <string_view>

namespace kelvaro {

// True when the upper-cased name contains ".TIF" and its first occurrence starts within
// the name's last six characters: a.tif and a.TIFF pass, a.jpg and a.tif.jpg do not.
// Characters are counted as UTF-8 code points, not bytes.
bool IsTiffName(std::string_view name);

}  // namespace kelvaro
