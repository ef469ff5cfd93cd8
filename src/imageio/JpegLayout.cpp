#include "imageio/JpegLayout.h"

#include <algorithm>
#include <fstream>

namespace kelvaro {
namespace {

bool IsFrameHeader(int marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool StandsAlone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

}  // namespace

std::optional<JpegFrame> ReadJpegFrame(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const auto next = [&in]() { return in.get(); };
    if (next() != 0xFF || next() != 0xD8) return std::nullopt;
    for (int segments = 0; segments < 100000 && in.good(); ++segments) {
        int byte = next();
        if (byte != 0xFF) return std::nullopt;
        int marker = next();
        while (marker == 0xFF) marker = next();  // fill bytes
        if (marker < 0 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (StandsAlone(marker)) continue;
        const int high = next();
        const int low = next();
        if (high < 0 || low < 0) return std::nullopt;
        const int length = (high << 8) | low;
        if (length < 2) return std::nullopt;
        if (IsFrameHeader(marker)) {
            int fields[6];
            for (int& field : fields) field = next();
            if (!in.good()) return std::nullopt;
            JpegFrame frame;
            frame.Height = static_cast<unsigned>((fields[1] << 8) | fields[2]);
            frame.Width = static_cast<unsigned>((fields[3] << 8) | fields[4]);
            frame.Components = fields[5];
            frame.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            frame.Arithmetic = marker >= 0xC9;
            for (int component = 0; component < frame.Components; ++component) {
                next();  // its identifier
                const int sampling = next();
                next();  // its quantisation table
                if (sampling < 0) return std::nullopt;
                frame.MostHorizontalSampling = std::max(frame.MostHorizontalSampling, std::clamp(sampling >> 4, 1, 4));
                frame.MostVerticalSampling = std::max(frame.MostVerticalSampling, std::clamp(sampling & 15, 1, 4));
            }
            return frame;
        }
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace kelvaro
