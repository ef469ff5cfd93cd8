#pragma once
// The frame size a JPEG declares, read from its markers without decoding. FreeImage's
// own header-only load of a progressive JPEG reads the whole file and sets up the whole
// picture's coefficient buffers, which is slow and would already give way to a header
// that declares a huge picture.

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
};

// nullopt when the file is not a JPEG or no frame header comes before the image data.
std::optional<JpegFrame> ReadJpegFrame(const std::string& path);

}  // namespace kelvaro
