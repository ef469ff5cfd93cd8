/*
 * Reads back a file the window wrote, the way an outside program would: its format and size on
 * disk, its width, height and bits per pixel once FreeImage can decode it, or simply its raw
 * bytes.
 */
#pragma once
// Files the window wrote, read back with FreeImage as any other program would.

#include <FreeImage.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "imageio/Bitmap.h"

namespace kelvaro::testing {

struct WrittenImage {
    FREE_IMAGE_FORMAT Format = FIF_UNKNOWN;
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    qint64 Bytes = 0;
};

inline WrittenImage ReadBack(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    WrittenImage written;
    written.Format = FreeImage_GetFileType(name.c_str(), 0);
    written.Bytes = QFileInfo(path).size();
    // An undetected format leaves the width, height and bits at zero, but Format and Bytes are
    // already filled, so a test can still check a file that does not decode.
    if (written.Format == FIF_UNKNOWN) return written;
    Bitmap image(FreeImage_Load(written.Format, name.c_str(), 0));
    if (!image) return written;
    written.Width = image.Width();
    written.Height = image.Height();
    written.BitsPerPixel = image.BitsPerPixel();
    return written;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace kelvaro::testing
