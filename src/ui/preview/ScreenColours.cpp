/*
 * Converts photo pixels from the space their embedded profile names to sRGB for display, in place.
 * FromProfile builds a Qt colour transform or none, and both Apply overloads do nothing without
 * one. Raw buffers and BGR888 images pass through a small band image: each band of rows is
 * unpacked into a Qt format, transformed and written back, so the extra memory is one band's
 * worth.
 */
#include "ui/preview/ScreenColours.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <new>

namespace kelvaro {
namespace {

// Rows converted at a time: the band stays in the cache while it is copied back.
constexpr int kBandRows = 32;
constexpr int kColourSpaceOffset = 16;  // of an ICC profile's header: "RGB ", "GRAY", "CMYK", ...

bool IsRgbProfile(const std::vector<std::uint8_t>& profile) {
    // The profile must be longer than 20 bytes, and bytes 16 to 19 must read "RGB ".
    return profile.size() > kColourSpaceOffset + 4 && std::memcmp(profile.data() + kColourSpaceOffset, "RGB ", 4) == 0;
}

void ApplyToBand(const ImageBuffer& pixels, int top, QImage& band, const QColorTransform& transform) {
    // The last band may be short: a 100-row picture in 32-row bands gives tops 0, 32, 64 and 96,
    // the last with 4 rows.
    const int rows = std::min(band.height(), pixels.Height - top);
    const bool sixteen = pixels.BytesPerPixel == kBytesPerPixel16;
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* from = pixels.Pixel(0, top + r);
        if (sixteen) {
            auto* to = reinterpret_cast<QRgba64*>(band.scanLine(r));
            const auto* channels = reinterpret_cast<const std::uint16_t*>(from);
            for (int c = 0; c < pixels.Width; ++c, channels += 3)
                to[c] = QRgba64::fromRgba64(channels[0], channels[1], channels[2], 0xFFFF);
        } else {
            auto* to = reinterpret_cast<QRgb*>(band.scanLine(r));
            for (int c = 0; c < pixels.Width; ++c, from += pixels.BytesPerPixel)
                to[c] = qRgb(from[2], from[1], from[0]);
        }
    }
    // The whole band is transformed, but only its first rows are copied back, so the stale rows
    // below a short last band never reach the picture.
    band.applyColorTransform(transform);
    for (int r = 0; r < rows; ++r) {
        std::uint8_t* to = pixels.Pixel(0, top + r);
        if (sixteen) {
            const auto* from = reinterpret_cast<const QRgba64*>(band.constScanLine(r));
            auto* channels = reinterpret_cast<std::uint16_t*>(to);
            for (int c = 0; c < pixels.Width; ++c, channels += 3) {
                channels[0] = from[c].red();
                channels[1] = from[c].green();
                channels[2] = from[c].blue();
            }
        } else {
            const auto* from = reinterpret_cast<const QRgb*>(band.constScanLine(r));
            for (int c = 0; c < pixels.Width; ++c, to += pixels.BytesPerPixel) {
                to[0] = static_cast<std::uint8_t>(qBlue(from[c]));
                to[1] = static_cast<std::uint8_t>(qGreen(from[c]));
                to[2] = static_cast<std::uint8_t>(qRed(from[c]));
            }
        }
    }
}

}  // namespace

QColorSpace ScreenColourSpace() { return QColorSpace(QColorSpace::SRgb); }

ScreenColours ScreenColours::FromProfile(const std::vector<std::uint8_t>& profile) {
    // Qt 6.4 takes a grey profile for an RGB one with three equal curves, which would tint
    // a photo: only RGB profiles are believed.
    if (!IsRgbProfile(profile)) return {};
    const QColorSpace space = QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(profile.data()), static_cast<qsizetype>(profile.size())));
    if (!space.isValid()) return {};
    ScreenColours colours;
    colours.Transform = space.transformationToColorSpace(ScreenColourSpace());
    return colours;
}

void ScreenColours::Apply(QImage& picture) const {
    if (!Converts() || picture.isNull()) return;
    if (picture.format() == QImage::Format_BGR888) {
        // As a Bitmap's rows: Qt would convert the whole picture to 32 bits and back.
        Apply(ImageBuffer{picture.bits(), picture.width(), picture.height(), 3,
                          static_cast<int>(picture.bytesPerLine())});
        return;
    }
    picture.applyColorTransform(Transform);
}

void ScreenColours::Apply(const ImageBuffer& pixels) const {
    const int size = pixels.BytesPerPixel;
    if (!Converts() || pixels.Bits == nullptr || (size != 3 && size != 4 && size != kBytesPerPixel16)) return;
    QImage band(pixels.Width, std::min(kBandRows, pixels.Height),
                size == kBytesPerPixel16 ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    // QImage reports an allocation it cannot make with a null image; here that becomes
    // std::bad_alloc.
    if (band.isNull()) throw std::bad_alloc();
    for (int top = 0; top < pixels.Height; top += band.height()) ApplyToBand(pixels, top, band, Transform);
}

}  // namespace kelvaro
