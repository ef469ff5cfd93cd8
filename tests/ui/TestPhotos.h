#pragma once
// Photos written by the test itself through FreeImage: the upper half one
// colour and the lower half another, so the preview shows which way up it is.

#include <QColor>
#include <QString>
#include <cstdint>

#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"

namespace kelvaro::testing {

inline const QColor kPhotoTop{200, 40, 30};
inline const QColor kPhotoBottom{30, 60, 210};

// A faint diagonal ramp keeps the picture from being flat, so that a wrong
// sample position changes the rendered preview.
inline Bitmap TwoColourPicture(int width, int height) {
    Bitmap picture = AllocateBitmap24(width, height);
    const ImageBuffer pixels = picture.Pixels();
    for (int r = 0; r < height; ++r) {
        std::uint8_t* p = pixels.Bits + static_cast<std::ptrdiff_t>(r) * pixels.Pitch;
        const QColor& colour = r < height / 2 ? kPhotoTop : kPhotoBottom;
        for (int c = 0; c < width; ++c, p += 3) {
            const int ramp = (c + r) % 32;
            p[0] = static_cast<std::uint8_t>(colour.blue() + ramp);
            p[1] = static_cast<std::uint8_t>(colour.green() + ramp);
            p[2] = static_cast<std::uint8_t>(colour.red() + ramp);
        }
    }
    return picture;
}

inline bool WriteJpg(const QString& path, int width, int height) {
    Bitmap picture = TwoColourPicture(width, height);
    return SaveImage(picture, path.toStdString(), JpegSaveFlags(95)).Ok();
}

// 16 bits per channel.
inline bool WriteTiff48(const QString& path, int width, int height) {
    Bitmap picture = ConvertTo48Bits(TwoColourPicture(width, height));
    return SaveImage(picture, path.toStdString(), TiffSaveFlags(true)).Ok();
}

// Near enough for a JPG's colours after scaling.
inline bool CloseColour(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace kelvaro::testing
