/*
 * Writes and reads the option half of the settings record at the fixed SettingsOffset positions,
 * and leaves the carried bytes from 500 on untouched.
 */
#include "presets/SettingsRecord.h"

#include <algorithm>

namespace kelvaro {

void SettingsRecord::ClearOptionArea() {
    std::fill(Bytes.begin(), Bytes.begin() + SettingsOffset::CarriedArea, std::uint8_t{0});
    constexpr char magic[] = "KV1010";
    // Only the six letters are copied, with no terminating zero.
    std::copy(magic, magic + 6, Bytes.begin() + SettingsOffset::Magic);
}

void SettingsRecord::StoreLensChoices(const LensChoices& choices) {
    Bytes[SettingsOffset::Lens] = static_cast<std::uint8_t>(choices.LensPosition);
    Bytes[SettingsOffset::Camera] = static_cast<std::uint8_t>(choices.CameraPosition);
    Bytes[SettingsOffset::FocalLength] = static_cast<std::uint8_t>(choices.FocalLength & 0xFF);
    Bytes[SettingsOffset::FocalLength + 1] = static_cast<std::uint8_t>((choices.FocalLength >> 8) & 0xFF);
}

int SettingsRecord::StoredFocalLength() const {
    // Low byte first: a focal length of 300 is stored as 44 and 1, and is read back as 44 + 256 *
    // 1.
    return Bytes[SettingsOffset::FocalLength] + 256 * Bytes[SettingsOffset::FocalLength + 1];
}

}  // namespace kelvaro
