#pragma once
// The frame size a JPEG declares, read from its markers without decoding. FreeImage's
// own header-only load of a progressive JPEG reads the whole file and sets up the whole
// picture's coefficient buffers, which is slow and would already give way to a header
// that declares a huge picture.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvaro {

struct JpegFrame {
    unsigned Width = 0;
    unsigned Height = 0;
    int Components = 0;              // 1 grey, 3 colour, 4 CMYK
    int MostHorizontalSampling = 1;  // the largest sampling factors of its components (1..4)
    int MostVerticalSampling = 1;
    bool Progressive = false;  // the decoder keeps every coefficient of the picture at once
    bool Arithmetic = false;   // arithmetic coding instead of Huffman coding
    // Where the coded picture starts (after its first scan header); 0 when no scan header
    // follows the frame header (the decoder then stops before any pixel).
    std::uint64_t DataStart = 0;
};

// The markers are read as libjpeg reads them: bytes before a marker skipped (it warns of
// "extraneous bytes" and goes on), fill bytes skipped, any number of segments, and nothing
// after a marker it stops at. So whenever libjpeg finds a frame, this finds the same one.
// nullopt when the file is not a JPEG or holds no frame header before the marker where
// libjpeg would stop.
std::optional<JpegFrame> ReadJpegFrame(const std::string& path);

}  // namespace kelvaro
