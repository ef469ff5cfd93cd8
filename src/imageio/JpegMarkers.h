#pragma once
// A JPEG's markers walked as libjpeg walks them, for the readers that look at its segments
// without decoding it (the frame size, the embedded ICC profile), so that they find what the
// decoder will find.

#include <cstdint>
#include <fstream>
#include <string>

namespace kelvaro {

// Every frame header: SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC). libjpeg decodes
// only some (not lossless or hierarchical ones), but a decoder that knows more would
// believe the size of any of them.
bool IsJpegFrameHeader(int marker);
// Markers without a length field: TEM and the restart markers.
bool JpegMarkerStandsAlone(int marker);
// Segments libjpeg skips or reads by their length (frame headers aside).
bool JpegMarkerHasLength(int marker);

class JpegMarkerReader {
public:
    explicit JpegMarkerReader(const std::string& path);

    int Byte() { return In.get(); }
    // `count` bytes into `into`; false when the file ends first.
    bool Read(std::uint8_t* into, std::size_t count);
    std::uint64_t Offset() { return static_cast<std::uint64_t>(In.tellg()); }
    bool Good() const { return In.good(); }
    void Skip(int bytes) { In.seekg(bytes, std::ios::cur); }
    std::uint64_t Size();

    // True when the file starts with SOI, as every JPEG does.
    bool StartsAJpeg() { return Byte() == 0xFF && Byte() == 0xD8; }
    // The next marker as libjpeg's next_marker finds it: bytes before a marker skipped (it
    // warns of "extraneous bytes" and goes on) and fill bytes skipped; -1 at the end of the file.
    int NextMarker();
    // The segment's length field, which counts itself; its body is what follows. -1 at the end.
    int Length();

private:
    std::ifstream In;
};

}  // namespace kelvaro
