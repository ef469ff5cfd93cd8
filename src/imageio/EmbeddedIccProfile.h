#pragma once
// The ICC profile a photo carries: what colours its pixel values mean. Read from the file
// itself, without decoding the picture, so that the window can show the colours as meant
// while the pixels stay as the file holds them.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvaro {

// The profile's bytes from a JPG (its APP2 "ICC_PROFILE" segments joined in their numbered
// order) or a TIFF (tag 34675 of its first directory). Empty when the file carries none, is
// neither, cannot be read, or its segments do not make one whole profile (a chunk missing,
// repeated, cut short, or numbered against a different count): half a profile is no profile.
std::vector<std::uint8_t> ReadEmbeddedIccProfile(const std::string& path);

}  // namespace kelvaro
