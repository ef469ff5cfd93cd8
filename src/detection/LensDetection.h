#pragma once
// The lens, camera and focal length a photo asks for, from what its EXIF data says and,
// where it names no lens of the table, from what its picture looks like. Pure functions:
// the caller reads the EXIF fields, asks ExifTool for the LensID when NeedsLensId says so,
// and looks at the picture with FindImageCircle.

#include <optional>
#include <string>

#include "detection/CameraMatch.h"
#include "detection/CircleDetection.h"
#include "detection/PhotoExif.h"

namespace kelvaro {

enum class LensEvidence { None, LensText, Picture };

struct DetectedSettings {
    std::optional<int> Lens;    // lens number 1..23; none: keep the lens in use
    std::optional<int> Camera;  // camera list position for the lens in use; none: that lens's default camera
    std::optional<int> Focal;   // whole millimetres; none: keep the focal length in use
    LensEvidence LensFrom = LensEvidence::None;
    CameraEvidence CameraFrom = CameraEvidence::None;
    double PhotoFocalLength = 0.0;  // as the EXIF gives it, for the status line

    bool Any() const { return Lens.has_value() || Camera.has_value() || Focal.has_value(); }
};

// The EXIF lens text matches no lens of the table although the photo names its maker and
// model: the maker's own lens number, which ExifTool decodes, may still name one.
bool NeedsLensId(const PhotoExif& exif);

// The lens the EXIF lens text or the LensID names, if the table has it.
std::optional<int> LensFromExifText(const PhotoExif& exif);

// currentLens stays when the photo names a lens the table lacks (an ordinary lens) or says
// nothing at all. picture may be null; with it, a photo whose EXIF names no lens (or an
// unknown fisheye) gets the generic circular or full-frame profile its picture shows.
DetectedSettings DetectLensAndCamera(const PhotoExif& exif, int currentLens, const CircleFinding* picture = nullptr);

// Only the camera and focal length for a lens chosen by hand: what DetectLensAndCamera
// gives for that lens when the photo's own lens is not wanted.
DetectedSettings DetectCameraAndFocal(const PhotoExif& exif, int lensNumber);

// The lens in use after applying what was detected.
inline int LensInUse(const DetectedSettings& detected, int currentLens) { return detected.Lens.value_or(currentLens); }

// The whole focal length for a zoom fisheye or the rectilinear profile from the photo's
// own, kept within what that lens allows; none for other lenses or without a focal length.
std::optional<int> FocalLengthForLens(int lensNumber, double photoFocalLength);

// "Lens and camera from the photo: Nikon Nikkor AF DX 10.5mm F/2.8G ED, Nikon D60,D80,D90,
// 10.5 mm"; empty when nothing was detected.
std::string DescribeDetection(const DetectedSettings& detected);

// One sentence when the lens's kind disagrees with the picture (a circular profile on a
// picture that fills the frame, or the reverse); empty when they agree.
std::string LensKindMismatch(int lensNumber, const CircleFinding& picture);

}  // namespace kelvaro
