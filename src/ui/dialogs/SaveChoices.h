#pragma once
// What a save writes besides the picture, as values: the start values the options
// give each save, and the answers of the save dialog.

#include <optional>

namespace kelvaro {

// The answers of "Process and save image", for one save or a whole batch run.
struct SaveChoices {
    bool CropToFrame = true;  // "Cropped area"; else "Entire image"
    bool SixteenBit = false;  // a TIFF's bits per channel
    bool Lzw = true;          // a TIFF's compression
    int Quality = 90;         // a JPG's
};

// The kinds of file a save or a batch run writes, which decide the choices it asks for.
struct OutputKinds {
    bool Jpg = false;
    bool Tiff = false;
};

enum class BitDepthDefault { None, Eight, Sixteen, AsOriginal };

// The options' start values for each save. A record may name none of a choice's
// buttons: None and an empty Lzw show neither chosen.
struct SaveDefaults {
    int Quality = 90;
    BitDepthDefault Bits = BitDepthDefault::AsOriginal;
    std::optional<bool> Lzw = true;
};

}  // namespace kelvaro
