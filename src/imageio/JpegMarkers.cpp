/*
 * Classifies JPEG marker codes and walks a file's markers through one ifstream: NextMarker finds
 * the next marker, Length reads a segment's big-endian length, and the caller then skips the body.
 * Reads, seeks and Size share the stream's one position, so Size puts it back after measuring.
 */
#include "imageio/JpegMarkers.h"

namespace kelvaro {

bool IsJpegFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool JpegMarkerStandsAlone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

bool JpegMarkerHasLength(int marker) {
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

JpegMarkerReader::JpegMarkerReader(const std::string& path) : In(path, std::ios::binary) {}

bool JpegMarkerReader::Read(std::uint8_t* into, std::size_t count) {
    In.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return In.good();
}

std::uint64_t JpegMarkerReader::Size() {
    const auto here = In.tellg();
    In.seekg(0, std::ios::end);
    const auto size = In.tellg();
    In.seekg(here);
    // tellg gives -1 when the stream has failed, which becomes a size of 0.
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

int JpegMarkerReader::NextMarker() {
    for (;;) {
        int byte = Byte();
        while (byte >= 0 && byte != 0xFF) byte = Byte();
        if (byte < 0) return -1;
        int marker = Byte();
        while (marker == 0xFF) marker = Byte();
        // In entropy-coded data FF 00 is a stuffed zero; for FF FF 00 the fill byte is skipped,
        // marker is 0, and the search resumes at the next byte.
        if (marker != 0) return marker;  // FF 00 is data, not a marker: libjpeg scans on
    }
}

int JpegMarkerReader::Length() {
    const int high = Byte(), low = Byte();
    return high < 0 || low < 0 ? -1 : (high << 8) | low;
}

}  // namespace kelvaro
