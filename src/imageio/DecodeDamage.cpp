#include "imageio/DecodeDamage.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>

namespace kelvaro {
namespace {

// Said while FreeImage reads the metadata of sound photos: the embedded EXIF thumbnail of
// many cameras is not a JPEG (libjpeg then says "Not a JPEG file"), and JFXX extensions
// that FreeImage does not know.
bool IsAboutMetadataOnly(const std::string& message) {
    return message.rfind("Not a JPEG file: starts with", 0) == 0 ||
           message.find("non-standard JFXX segment") != std::string::npos;
}

}  // namespace

std::string PixelDamage(const std::vector<std::string>& messages) {
    std::vector<std::string> distinct;
    for (const std::string& message : messages) {
        if (IsAboutMetadataOnly(message)) continue;
        if (std::find(distinct.begin(), distinct.end(), message) == distinct.end()) distinct.push_back(message);
    }
    std::string joined;
    for (const std::string& message : distinct) joined += (joined.empty() ? "" : "; ") + message;
    return joined;
}

int RowsOfFillAtBottom(const Bitmap& image, unsigned char fillByte) {
    if (!image) return 0;
    const std::size_t rowBytes =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.BitsPerPixel() / 8);
    int rows = 0;
    for (int y = 0; y < image.Height(); ++y, ++rows) {
        const BYTE* row = FreeImage_GetScanLine(image.Handle(), y);
        if (rowBytes == 0 || row[0] != fillByte || std::memcmp(row, row + 1, rowBytes - 1) != 0) break;
    }
    return rows;
}

unsigned char DecoderFillByte(int freeImageFormat) { return freeImageFormat == FIF_JPEG ? 128 : 0; }

}  // namespace kelvaro
