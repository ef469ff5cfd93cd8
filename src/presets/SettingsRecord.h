#pragma once
// The 1024-byte settings record, mirrored byte for byte by kelvaro.dat.
// Bytes 0..499 hold the options and the last lens choices; 500..1023 are
// carried from the file read to the file written and mean nothing here.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvaro {

namespace SettingsOffset {
constexpr std::size_t Magic = 0;  // "KV1010"; reading tests only the first two letters
constexpr std::size_t Ratio1v1 = 10;
constexpr std::size_t Ratio3v2 = 11;
constexpr std::size_t Ratio4v3 = 12;
constexpr std::size_t Ratio16v9 = 13;
constexpr std::size_t Ratio5v4 = 14;
constexpr std::size_t Ratio7v5 = 15;
constexpr std::size_t GridLines = 30;
constexpr std::size_t JpgQuality = 31;
constexpr std::size_t TiffBits = 40;              // 8, 16, or 0 for "as original"
constexpr std::size_t TiffCompression = 41;       // 0 LZW, 1 none
constexpr std::size_t PreviewInterpolation = 50;  // 0 nearest neighbour, 1 bicubic
constexpr std::size_t Lens = 100;                 // lens list position
constexpr std::size_t Camera = 101;               // camera list position
constexpr std::size_t FocalLength = 102;          // two bytes, low byte first
constexpr std::size_t Warp = 104;                 // written, never read back
constexpr std::size_t CarriedArea = 500;
}  // namespace SettingsOffset

// What the record keeps of the main window.
struct LensChoices {
    int LensPosition = 0;
    int CameraPosition = 0;
    int FocalLength = 0;
    int Warp = 0;
    bool operator==(const LensChoices&) const = default;
};

struct SettingsRecord {
    static constexpr std::size_t Size = 1024;
    std::array<std::uint8_t, Size> Bytes{};

    bool CarriesMagic() const { return Bytes[0] == 'K' && Bytes[1] == 'V'; }

    // Bytes 0..499 start afresh with the magic; the carried area stays.
    void ClearOptionArea();

    // Lens, camera and focal length, as the window stores them when it closes.
    void StoreLensChoices(const LensChoices& choices);
    int StoredFocalLength() const;
};

}  // namespace kelvaro
