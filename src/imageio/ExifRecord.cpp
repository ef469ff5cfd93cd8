/*
 * Converts camera fields between CameraExif, which holds strings and a fractional focal length,
 * and the fixed-size DecodeExifRecord, which holds bounded character arrays and whole thousandths
 * of a millimetre. RecordOf packs the fields for sending and CameraExifOf unpacks them.
 */
#include "imageio/ExifRecord.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelvaro {

namespace {

void CopyText(char* target, std::size_t capacity, const std::string& text) {
    // One byte is kept for the terminator, so the field always ends in a zero and longer text is
    // cut.
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// strnlen stops at the capacity, so a field with no terminator still yields at most capacity
// characters.
std::string TextOf(const char* field, std::size_t capacity) { return std::string(field, strnlen(field, capacity)); }

}  // namespace

DecodeExifRecord RecordOf(const CameraExif& exif) {
    DecodeExifRecord record;
    CopyText(record.Make, sizeof record.Make, exif.Make);
    CopyText(record.Model, sizeof record.Model, exif.Model);
    CopyText(record.LensModel, sizeof record.LensModel, exif.LensModel);
    const double thousandths = exif.FocalLength * 1000.0;
    // Rounded to the nearest thousandth: 23.4567 mm gives 23456.7, plus 0.5, stored as 23457.
    // Zero, negative, NaN and anything from 1e9 up are stored as 0.
    record.FocalLengthThousandths =
        thousandths > 0.0 && thousandths < 1e9 ? static_cast<std::uint32_t>(thousandths + 0.5) : 0;
    record.FocalLengthIn35mmFormat =
        exif.FocalLengthIn35mmFormat > 0 ? static_cast<std::uint32_t>(exif.FocalLengthIn35mmFormat) : 0;
    return record;
}

CameraExif CameraExifOf(const DecodeExifRecord& record) {
    CameraExif exif;
    exif.Make = TextOf(record.Make, sizeof record.Make);
    exif.Model = TextOf(record.Model, sizeof record.Model);
    exif.LensModel = TextOf(record.LensModel, sizeof record.LensModel);
    exif.FocalLength = record.FocalLengthThousandths / 1000.0;
    exif.FocalLengthIn35mmFormat = static_cast<int>(record.FocalLengthIn35mmFormat);
    return exif;
}

}  // namespace kelvaro
