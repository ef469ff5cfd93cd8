#pragma once
// Moving a decoded picture onto a screen bitmap.

#include <QImage>

#include "imageio/Bitmap.h"

namespace kelvaro {

// Copies a 24-bit picture (blue, green, red, row 0 at the top) into a screen
// bitmap of the same width and height, row by row, each with its own row length.
void CopyToPreview(const Bitmap& image, QImage& preview);

}  // namespace kelvaro
