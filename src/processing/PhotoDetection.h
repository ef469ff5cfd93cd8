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

// lensIds may be null: then no ExifTool is asked. picture is always looked at (the preview
// copy in the windows, for the status line's word on a lens of the wrong kind); without
// it, the photo's own pixels are looked at only when the EXIF names no lens of the table.
PhotoDetection DetectForPhoto(const std::string& path, const LoadedPhoto& photo, int currentLens, LensIdReader* lensIds,
                              const ImageBuffer* picture = nullptr);

}  // namespace kelvaro
