#pragma once
// What a photo's EXIF data says about the camera and lens it was taken with. Empty
// texts and zero numbers mean the photo does not say.

#include <string>

namespace kelvaro {

struct PhotoExif {
    std::string Make;       // e.g. "NIKON CORPORATION"
    std::string Model;      // e.g. "NIKON D90"
    std::string LensModel;  // the EXIF lens text, e.g. "OLYMPUS M.8mm F1.8"
    std::string LensId;  // ExifTool's decoding of the maker's lens number, e.g. "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED"
    double FocalLength = 0.0;         // millimetres
    int FocalLengthIn35mmFormat = 0;  // millimetres

    bool NamesCamera() const { return !Make.empty() && !Model.empty(); }
    bool Empty() const {
        return Make.empty() && Model.empty() && LensModel.empty() && LensId.empty() && FocalLength <= 0.0;
    }
};

}  // namespace kelvaro
