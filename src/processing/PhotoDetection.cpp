#include "processing/PhotoDetection.h"

namespace kelvaro {

PhotoExif ExifOfPhoto(const CameraExif& camera) {
    PhotoExif exif;
    exif.Make = camera.Make;
    exif.Model = camera.Model;
    exif.LensModel = camera.LensModel;
    exif.FocalLength = camera.FocalLength;
    exif.FocalLengthIn35mmFormat = camera.FocalLengthIn35mmFormat;
    return exif;
}

PhotoDetection DetectForPhoto(const std::string& path, const LoadedPhoto& photo, int currentLens, LensIdReader* lensIds,
                              const ImageBuffer* picture) {
    PhotoDetection result;
    result.Exif = ExifOfPhoto(photo.camera);
    if (result.Exif.Make.empty() && result.Exif.Model.empty()) return result;
    if (lensIds != nullptr && NeedsLensId(result.Exif)) result.Exif.LensId = lensIds->LensId(path);
    if (picture != nullptr || (photo.ok() && !LensFromExifText(result.Exif))) {
        result.Picture = FindImageCircle(picture != nullptr ? *picture : photo.image.Pixels());
        result.PictureExamined = true;
    }
    result.Settings = DetectLensAndCamera(result.Exif, currentLens, result.PictureExamined ? &result.Picture : nullptr);
    return result;
}

}  // namespace kelvaro
