#include "imageio/EmbeddedIccProfile.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <memory>

#include "imageio/JpegMarkers.h"
#include "imageio/TiffLayout.h"
#include "imageio/TiffMessages.h"

namespace kelvaro {
namespace {

constexpr int kApp2 = 0xE2;
constexpr int kStartOfScan = 0xDA;
// "ICC_PROFILE\0", then the chunk's number (from 1) and the number of chunks.
constexpr std::array<std::uint8_t, 12> kIccSignature = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr int kIccChunkHeader = 14;

// libjpeg's jpeg_read_icc_profile keeps the same rules: every chunk numbered 1..count with
// one count for all, none twice, none missing.
std::vector<std::uint8_t> ReadJpegProfile(JpegMarkerReader& in) {
    std::array<std::vector<std::uint8_t>, 256> chunks;
    std::array<bool, 256> seen{};
    int count = 0;
    for (;;) {
        const int marker = in.NextMarker();
        // The profile comes before the picture data; libjpeg stops at a marker it does not know.
        if (marker < 0 || marker == kStartOfScan) break;
        if (JpegMarkerStandsAlone(marker)) continue;
        if (!JpegMarkerHasLength(marker) && !IsJpegFrameHeader(marker)) break;
        const int length = in.Length();
        if (length < 2) break;
        int body = length - 2;
        if (marker == kApp2 && body >= kIccChunkHeader) {
            std::array<std::uint8_t, kIccChunkHeader> header{};
            if (!in.Read(header.data(), header.size())) return {};
            body -= kIccChunkHeader;
            if (std::equal(kIccSignature.begin(), kIccSignature.end(), header.begin())) {
                const int number = header[12];
                const int total = header[13];
                if (number == 0 || total == 0 || number > total || (count != 0 && total != count) || seen[number])
                    return {};
                count = total;
                seen[number] = true;
                chunks[number].resize(static_cast<std::size_t>(body));
                if (!in.Read(chunks[number].data(), chunks[number].size())) return {};
                continue;
            }
        }
        in.Skip(body);
    }
    if (count == 0 || !std::all_of(seen.begin() + 1, seen.begin() + count + 1, [](bool s) { return s; })) return {};
    std::vector<std::uint8_t> profile;
    for (int number = 1; number <= count; ++number)
        profile.insert(profile.end(), chunks[number].begin(), chunks[number].end());
    return profile;
}

std::vector<std::uint8_t> ReadTiffProfile(const std::string& path) {
    // libtiff is given only a file whose first directory reads, as the decoder is.
    if (!ReadTiffHeader(path)) return {};
    const TiffMessages heard;
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "rm"), TIFFClose);
    if (!tiff) return {};
    std::uint32_t size = 0;
    const std::uint8_t* bytes = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &size, &bytes) != 1 || bytes == nullptr) return {};
    return {bytes, bytes + size};
}

}  // namespace

std::vector<std::uint8_t> ReadEmbeddedIccProfile(const std::string& path) {
    JpegMarkerReader jpeg(path);
    if (jpeg.StartsAJpeg()) return ReadJpegProfile(jpeg);
    return ReadTiffProfile(path);
}

}  // namespace kelvaro
