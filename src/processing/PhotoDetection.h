#pragma once
// The lens, camera and focal length a loaded photo asks for: its EXIF fields from the
// decode, ExifTool's LensID only when those name a camera but no lens of the table, and
// its picture whenever the EXIF names no lens of the table (a photo without EXIF included).
// This is the one lens fallback of the windows, the batch and kelvaro-cli: the lens the
// EXIF names, else the generic circular or full-frame profile the picture shows, else
// lens 1; never the lens the previous photo happened to leave chosen.

#include <string>

#include "detection/LensDetection.h"
#include "imageio/CameraExif.h"
#include "imageio/LensIdReader.h"
#include "pixels/ImageBuffer.h"

namespace kelvaro {

PhotoExif ExifOfPhoto(const CameraExif& camera);

// True when choosing the photo's lens may look at its picture: its EXIF lens text names
// no lens of the table (ExifTool's LensID may still name one).
bool LensMayNeedPicture(const CameraExif& camera);

struct PhotoDetection {
    PhotoExif Exif;                // LensId filled when ExifTool was asked
    bool PictureExamined = false;  // Picture holds the circle finding
    CircleFinding Picture;
    DetectedSettings Settings;
};

// lensIds may be null: then no ExifTool is asked. `picture` (the photo's pixels or a
// preview copy of them; null: none) is looked at when the EXIF names no lens of the table,
// or always with `alwaysLook` (for a word on a lens of the wrong kind). currentLens is
// the lens whose camera and focal length a photo naming no lens is matched for.
PhotoDetection DetectForPhoto(const std::string& path, const CameraExif& camera, int currentLens,
                              LensIdReader* lensIds, const ImageBuffer* picture, bool alwaysLook = false);

}  // namespace kelvaro
