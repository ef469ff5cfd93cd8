#pragma once
// A photo's colours as the screen shows them. Its pixel values mean colours in the space
// its embedded profile names (Adobe RGB, Display P3, ...); shown as they are, a wide-gamut
// photo looks dull. Only the pictures on screen are converted: the saves keep the photo's
// own pixels and its profile, which the metadata copy carries over.

#include <QColorSpace>
#include <QColorTransform>
#include <QImage>
#include <cstdint>
#include <vector>

#include "pixels/ImageBuffer.h"

namespace kelvaro {

// The screen's colour space. Qt on X11 and offscreen tells none for a screen, so every
// screen is taken as sRGB; a screen's own profile would be read here.
QColorSpace ScreenColourSpace();

class ScreenColours {
public:
    ScreenColours() = default;  // the pixels are shown as they are

    // From a photo's embedded profile bytes. None (pixels shown as they are) when there is
    // no profile, when it is not an RGB profile, when it is the screen's own space, and when
    // Qt cannot read it: Qt 6.4 reads matrix-and-curve profiles only, so a valid RGB profile
    // made of lookup tables (some camera and scanner profiles, the XYB one of JPEG XL
    // recompressions) is shown unconverted too.
    static ScreenColours FromProfile(const std::vector<std::uint8_t>& profile);

    bool Converts() const { return !Transform.isIdentity(); }
    // In place, in any format (Format_RGB32 and Format_BGR888 the quickest).
    void Apply(QImage& picture) const;
    // In place: 8-bit blue, green, red (3 or 4 bytes a pixel), or 16-bit red, green, blue,
    // converted at 16 bits. Pixels of other sizes (grey) are left as they are.
    void Apply(const ImageBuffer& pixels) const;

private:
    QColorTransform Transform;
};

}  // namespace kelvaro
