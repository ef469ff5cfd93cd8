#pragma once
// The EXIF fields that say which camera and lens took a photo, as FreeImage reads them
// while it decodes (IFD0 and the EXIF sub-directory). Maker notes are not among them:
// ExifTool reads those (LensIdReader.h).

#include <string>

struct FIBITMAP;

namespace kelvaro {

struct CameraExif {
    std::string Make;
    std::string Model;
    std::string LensModel;
    double FocalLength = 0.0;         // millimetres; 0 when not given
    int FocalLengthIn35mmFormat = 0;  // millimetres; 0 when not given
};

CameraExif ReadCameraExif(FIBITMAP* bitmap);

}  // namespace kelvaro
