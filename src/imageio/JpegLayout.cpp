#include "imageio/JpegLayout.h"

#include <algorithm>

#include "imageio/JpegMarkers.h"

namespace kelvaro {
namespace {

bool ReadFrameHeader(JpegMarkerReader& in, int marker, JpegFrame& frame) {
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
    JpegMarkerReader in(path);
    if (!in.StartsAJpeg()) return std::nullopt;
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
        if (JpegMarkerStandsAlone(marker)) continue;
        if (IsJpegFrameHeader(marker)) {
            if (frame) return frame;  // libjpeg refuses a second frame; the first is the size
            frame.emplace();
            if (!ReadFrameHeader(in, marker, *frame)) return std::nullopt;
            continue;
        }
        // Another start, an end, or a marker libjpeg does not know: it stops there.
        if (!JpegMarkerHasLength(marker)) return frame;
        const int length = in.Length();
        if (length < 0) break;
        if (length > 2) in.Skip(length - 2);
    }
    // The file ends before any scan: the decoder has no picture data (DataStart 0: unknown).
    return frame;
}

}  // namespace kelvaro
