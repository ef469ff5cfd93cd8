#pragma once
// Whether a picture is a circular fisheye image: a bright disc on a black or near-black
// surround. Works on any 8-bit (or 16-bit) image but reads only a coarse grid of it, so
// the preview copy or the full-size photo take the same few milliseconds.

#include "pixels/ImageBuffer.h"

namespace kelvaro {

struct CircleFinding {
    bool Circular = false;
    // The disc in the pixels of the image given; meaningful only when Circular.
    double CentreX = 0.0;
    double CentreY = 0.0;
    double Radius = 0.0;
};

CircleFinding FindImageCircle(const ImageBuffer& image);

}  // namespace kelvaro
