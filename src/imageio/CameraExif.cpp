/*
 * Reads camera make, model, lens model and focal lengths from the metadata FreeImage attached to a
 * bitmap while decoding it. FindTag walks one metadata model's tags looking for a numeric id. Text
 * and Number turn a tag into a trimmed string or a number. Each yields empty or 0 for a missing
 * tag or a type it does not handle, so every field of the result falls back to its default.
 */
#include "imageio/CameraExif.h"

#include <FreeImage.h>

#include <cstring>

namespace kelvaro {

namespace {

// Tags are found by number: FreeImage's key names have changed between its versions.
constexpr WORD kMakeTag = 0x010F;
constexpr WORD kModelTag = 0x0110;
constexpr WORD kFocalLengthTag = 0x920A;
constexpr WORD kFocalLength35mmTag = 0xA405;
constexpr WORD kLensModelTag = 0xA434;

FITAG* FindTag(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, WORD id) {
    // FreeImage 3.18 hands out an invalid first tag for a model it holds empty (a TIFF
    // written by another program has one), so the count is asked first.
    if (FreeImage_GetMetadataCount(model, bitmap) == 0) return nullptr;
    FITAG* tag = nullptr;
    FIMETADATA* search = FreeImage_FindFirstMetadata(model, bitmap, &tag);
    if (search == nullptr) return nullptr;
    FITAG* found = nullptr;
    // Stops at the first tag with the id, or when FindNextMetadata reports no further tag.
    while (found == nullptr && tag != nullptr) {
        if (FreeImage_GetTagID(tag) == id)
            found = tag;
        else if (!FreeImage_FindNextMetadata(search, &tag))
            tag = nullptr;
    }
    // Runs whether or not a tag was found, closing every search that FindFirstMetadata opened.
    FreeImage_FindCloseMetadata(search);
    return found;
}

std::string Text(FITAG* tag) {
    if (tag == nullptr || FreeImage_GetTagType(tag) != FIDT_ASCII || FreeImage_GetTagValue(tag) == nullptr) return {};
    const char* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
    // strnlen is bounded by the tag's length, so a value without a terminating NUL is not read
    // beyond it.
    std::string text(value, strnlen(value, FreeImage_GetTagLength(tag)));
    // Firmware pads with blanks ("NIKON D100 ").
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

double Number(FITAG* tag) {
    // A count below 1 means the tag holds no value, so it is read as 0.
    if (tag == nullptr || FreeImage_GetTagCount(tag) < 1 || FreeImage_GetTagValue(tag) == nullptr) return 0.0;
    const void* value = FreeImage_GetTagValue(tag);
    switch (FreeImage_GetTagType(tag)) {
    case FIDT_RATIONAL: {
        DWORD parts[2];
        // Copying avoids an unaligned read. A rational is a numerator followed by a denominator:
        // 185 over 10 gives 18.5 mm, and a zero denominator gives 0.
        std::memcpy(parts, value, sizeof parts);
        return parts[1] == 0 ? 0.0 : static_cast<double>(parts[0]) / parts[1];
    }
    case FIDT_SHORT: {
        WORD n;
        std::memcpy(&n, value, sizeof n);
        return n;
    }
    case FIDT_LONG: {
        DWORD n;
        std::memcpy(&n, value, sizeof n);
        return n;
    }
    // Other types, signed rationals among them, give 0, the same as an absent tag.
    default: return 0.0;
    }
}

}  // namespace

CameraExif ReadCameraExif(FIBITMAP* bitmap) {
    CameraExif exif;
    // A null bitmap returns every field at its default.
    if (bitmap == nullptr) return exif;
    exif.Make = Text(FindTag(bitmap, FIMD_EXIF_MAIN, kMakeTag));
    exif.Model = Text(FindTag(bitmap, FIMD_EXIF_MAIN, kModelTag));
    exif.LensModel = Text(FindTag(bitmap, FIMD_EXIF_EXIF, kLensModelTag));
    exif.FocalLength = Number(FindTag(bitmap, FIMD_EXIF_EXIF, kFocalLengthTag));
    // The cast truncates any fractional part toward zero.
    exif.FocalLengthIn35mmFormat = static_cast<int>(Number(FindTag(bitmap, FIMD_EXIF_EXIF, kFocalLength35mmTag)));
    return exif;
}

}  // namespace kelvaro
