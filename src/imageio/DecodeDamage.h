#pragma once
// What a decoder's complaints about a file it still decoded say about the picture.
// Decoders complain about two kinds of things: the pixels (data cut short, corrupt coded
// data, a broken strip) and the metadata around them (an EXIF thumbnail that is not a JPEG,
// an unusual JFIF extension). Only the first kind is damage to report; the second is said
// by many sound photos and stays quiet.
//
// When the coded data ends early, the decoders fill the rest of the picture with one value:
// libjpeg with mid-grey (128 in every channel, the zero of its coefficients), libtiff with
// black (the zeroed bitmap FreeImage hands it). Whole rows of that value at the bottom of a
// picture the decoder complained about are rows it never reached.

#include <string>
#include <vector>

#include "imageio/Bitmap.h"

namespace kelvaro {

// The complaints about the pixels, each once, joined by "; "; empty when there are none.
std::string PixelDamage(const std::vector<std::string>& messages);

// Rows at the bottom of `image` (24 or 48 bits, FreeImage's order: bottom row first) made
// of nothing but `fillByte`.
int RowsOfFillAtBottom(const Bitmap& image, unsigned char fillByte);

// The byte a decoder of this FreeImage format fills the picture with past the end of its data.
unsigned char DecoderFillByte(int freeImageFormat);

}  // namespace kelvaro
