#pragma once
// Which camera of the table took the photo, from its EXIF Make and Model. A table row
// lists several bodies ("Canon EOS 5D, 5D Mark II, 5D Mark III, 6D"); the photo's body
// must equal one of them whole, so "D90" never matches "D900" nor "5D" "5D Mark II".

#include <string>
#include <string_view>
#include <vector>

#include "detection/PhotoExif.h"

namespace kelvaro {

struct CameraRowBodies {
    std::string Maker;                // as the tables write it, e.g. "Canon"
    std::vector<std::string> Bodies;  // e.g. {"EOS 5D", "5D Mark II", "5D Mark III", "6D"}
};

// The maker and the bodies of one camera table row.
CameraRowBodies SplitCameraRow(std::string_view rowName);

enum class CameraEvidence { None, Body, SensorClass };

struct CameraMatch {
    int Position = 0;  // camera list position: 0 the default full-frame camera, k table row k
    CameraEvidence From = CameraEvidence::None;
};

// The row naming the photo's body; else, when the 35 mm equivalent focal length gives the
// crop factor, the generic camera of that sensor size; else nothing.
CameraMatch MatchCamera(const PhotoExif& exif);

// The row naming this body whole, 0 when none does.
int CameraRowForBody(std::string_view make, std::string_view model);

// The generic camera for a crop factor (0 = full frame); -1 when no generic camera fits.
int GenericCameraForCrop(double crop, std::string_view maker);

}  // namespace kelvaro
