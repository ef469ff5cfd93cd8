/*
 * Turns a photo's decoded camera tags into the record the lens table is matched against, and
 * settles one photo's lens, camera and focal length from it. DetectForPhoto may add ExifTool's
 * LensID and a circle finding from the picture, then hands both to DetectLensAndCamera; a photo
 * with neither make nor model skips the table and gets a generic profile.
 */
#include "processing/PhotoDetection.h"

#include "detection/LensMatch.h"

namespace kelvaro {

// Copies only the five fields the detection reads; LensId stays empty here and is filled only in
// DetectForPhoto.
PhotoExif ExifOfPhoto(const CameraExif& camera) {
    PhotoExif exif;
    exif.Make = camera.Make;
    exif.Model = camera.Model;
    exif.LensModel = camera.LensModel;
    exif.FocalLength = camera.FocalLength;
    exif.FocalLengthIn35mmFormat = camera.FocalLengthIn35mmFormat;
    return exif;
}

bool LensMayNeedPicture(const CameraExif& camera) { return !LensFromExifText(ExifOfPhoto(camera)); }

PhotoDetection DetectForPhoto(const std::string& path, const CameraExif& camera, int currentLens,
                              LensIdReader* lensIds, const ImageBuffer* picture, bool alwaysLook) {
    PhotoDetection result;
    result.Exif = ExifOfPhoto(camera);
    // Both make and model empty count as no EXIF; either one alone sends the photo through the
    // table.
    const bool withoutExif = result.Exif.Make.empty() && result.Exif.Model.empty();
    if (!withoutExif && lensIds != nullptr && NeedsLensId(result.Exif)) result.Exif.LensId = lensIds->LensId(path);
    if (picture != nullptr && (alwaysLook || !LensFromExifText(result.Exif))) {
        result.Picture = FindImageCircle(*picture);
        result.PictureExamined = true;
    }
    if (withoutExif) {
        // Nothing names a lens: the picture's kind chooses, and without a picture lens 1.
        result.Settings.Lens = result.PictureExamined && result.Picture.Circular ? kGenericCircularLens
                                                                                : kGenericFullFrameLens;
        result.Settings.LensFrom = result.PictureExamined ? LensEvidence::Picture : LensEvidence::None;
        return result;
    }
    result.Settings = DetectLensAndCamera(result.Exif, currentLens, result.PictureExamined ? &result.Picture : nullptr);
    return result;
}

}  // namespace kelvaro
