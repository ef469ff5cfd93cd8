#pragma once
// Makers as the tables name them. EXIF writes a maker the way its firmware likes
// ("NIKON CORPORATION", "PENTAX Corporation", "OLYMPUS IMAGING CORP."), lens texts name
// a maker by its brand ("Nikkor", "Zuiko", "Lumix").

#include <string>
#include <string_view>

namespace kelvaro {

// The tables' spelling of the maker named in an EXIF Make, e.g. "Nikon"; an unknown maker
// comes back trimmed as written.
std::string NormaliseMaker(std::string_view exifMake);

// The maker a single word of a lens or body text stands for, e.g. "NIKKOR" -> "Nikon";
// empty when the word names no maker.
std::string MakerOfWord(std::string_view word);

std::string Upper(std::string_view text);
std::string Trimmed(std::string_view text);

}  // namespace kelvaro
