#include "imageio/JpegLayout.h"

#include <algorithm>
#include <fstream>

namespace kelvaro {
namespace {

// Every frame header: SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC). libjpeg decodes
// only some (not lossless or hierarchical ones), but a decoder that knows more would
// believe the size of any of them.
bool IsFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool StandsAlone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// Segments libjpeg skips or reads by their length.
bool HasLength(int marker) {
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

class MarkerReader {
public:
    explicit MarkerReader(const std::string& path) : In(path, std::ios::binary) {}
    int Byte() { return In.get(); }
    std::uint64_t Offset() { return static_cast<std::uint64_t>(In.tellg()); }
    bool Good() const { return In.good(); }
    void Skip(int bytes) { In.seekg(bytes, std::ios::cur); }
    std::uint64_t Size() {
        const auto here = In.tellg();
        In.seekg(0, std::ios::end);
        const auto size = In.tellg();
        In.seekg(here);
        return size < 0 ? 0 : static_cast<std::uint64_t>(size);
    }

    // The next marker as libjpeg's next_marker finds it; -1 at the end of the file.
    int NextMarker() {
        for (;;) {
            int byte = Byte();
            while (byte >= 0 && byte != 0xFF) byte = Byte();
            if (byte < 0) return -1;
            int marker = Byte();
            while (marker == 0xFF) marker = Byte();
            if (marker != 0) return marker;  // FF 00 is data, not a marker: libjpeg scans on
        }
    }
    // The segment's length field; its body is what follows.
    int Length() {
        const int high = Byte(), low = Byte();
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    }

private:
    std::ifstream In;
};

bool ReadFrameHeader(MarkerReader& in, int marker, JpegFrame& frame) {
    // Progressive: SOF2, 6, 10, 14; arithmetic: SOF9 and above.
    if (in.Length() < 0) return false;
    int fields[6];
    for (int& field : fields) field = in.Byte();
    if (!in.Good()) return false;
    frame.Height = static_cast<unsigned>((fields[1] << 8) | fields[2]);
    frame.Width = static_cast<unsigned>((fields[3] << 8) | fields[4]);
    frame.Components = fields[5];
    frame.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    frame.Arithmetic = marker >= 0xC9;
    for (int component = 0; component < frame.Components; ++component) {
        in.Byte();  // its identifier
        const int sampling = in.Byte();
        in.Byte();  // its quantisation table
        if (sampling < 0) return false;
        frame.MostHorizontalSampling = std::max(frame.MostHorizontalSampling, std::clamp(sampling >> 4, 1, 4));
        frame.MostVerticalSampling = std::max(frame.MostVerticalSampling, std::clamp(sampling & 15, 1, 4));
    }
    return in.Good();
}

}  // namespace

std::optional<JpegFrame> ReadJpegFrame(const std::string& path) {
    MarkerReader in(path);
    if (in.Byte() != 0xFF || in.Byte() != 0xD8) return std::nullopt;
    std::optional<JpegFrame> frame;
    for (;;) {
        const int marker = in.NextMarker();
        if (marker < 0) break;
        if (marker == 0xDA) {
            if (!frame) return std::nullopt;  // a scan before any frame: libjpeg stops
            const int length = in.Length();
            if (length >= 2) in.Skip(length - 2);
            frame->DataStart = in.Good() ? in.Offset() : in.Size();
            return frame;
        }
        if (StandsAlone(marker)) continue;
        if (IsFrameHeader(marker)) {
            if (frame) return frame;  // libjpeg refuses a second frame; the first is the size
            frame.emplace();
            if (!ReadFrameHeader(in, marker, *frame)) return std::nullopt;
            continue;
        }
        // Another start, an end, or a marker libjpeg does not know: it stops there.
        if (!HasLength(marker)) return frame;
        const int length = in.Length();
        if (length < 0) break;
        if (length > 2) in.Skip(length - 2);
    }
    // The file ends before any scan: the decoder has no picture data (DataStart 0: unknown).
    return frame;
}

}  // namespace kelvaro
