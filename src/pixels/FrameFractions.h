#pragma once
// A part of a picture as fractions of its width and height: how presets keep their frame
// and how a frame chosen on one photo is cut from photos of other sizes.

#include <algorithm>
#include <cmath>

#include "pixels/ImageBuffer.h"

namespace kelvaro {

// 0..1, Left < Right and Top < Bottom.
struct FrameFractions {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 1.0;
    double Bottom = 1.0;
};

// The part of a width x height picture, at least one pixel each way.
inline CropRect FrameCrop(const FrameFractions& frame, int width, int height) {
    auto at = [](double fraction, int size) {
        return std::clamp(static_cast<int>(std::lround(fraction * size)), 0, size);
    };
    CropRect r{at(frame.Left, width), at(frame.Top, height), at(frame.Right, width), at(frame.Bottom, height)};
    r.Right = std::max(r.Right, std::min(r.Left + 1, width));
    r.Left = std::min(r.Left, r.Right - 1);
    r.Bottom = std::max(r.Bottom, std::min(r.Top + 1, height));
    r.Top = std::min(r.Top, r.Bottom - 1);
    return r;
}

// The other way: a part of a width x height picture as fractions of it.
inline FrameFractions FrameOf(const CropRect& area, int width, int height) {
    return {double(area.Left) / width, double(area.Top) / height, double(area.Right) / width,
            double(area.Bottom) / height};
}

}  // namespace kelvaro
