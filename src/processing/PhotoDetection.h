#pragma once
// The lens, camera and focal length a loaded photo asks for: its EXIF fields from the
// decode, ExifTool's LensID only when those name a camera but no lens of the table, and
// its picture. A photo without EXIF costs nothing: no question, no look at the pixels.

#include <string>

#include "detection/LensDetection.h"
#include "imageio/LensIdReader.h"
#include "imageio/PhotoLoader.h"

namespace kelvaro {

PhotoExif ExifOfPhoto(const CameraExif& camera);

struct PhotoDetection {
    PhotoExif Exif;                // LensId filled when ExifTool was asked
    bool PictureExamined = false;  // Picture holds the circle finding
    CircleFinding Picture;
    DetectedSettings Settings;
};

// lensIds may be null: then no ExifTool is asked. picture is what to look at (the preview
// copy in the windows); null looks at the photo's own pixels.
PhotoDetection DetectForPhoto(const std::string& path, const LoadedPhoto& photo, int currentLens,
                              LensIdReader* lensIds, const ImageBuffer* picture = nullptr);

}  // namespace kelvaro
