/*
 * Works out lens, camera and focal length for a photo, and the texts that report them. The lens
 * comes first from the EXIF lens text, else from the circle finding of the picture. The camera and
 * focal length are then worked out for the lens in use, so a later change of lens can call
 * DetectCameraAndFocal again on its own. DescribeDetection and LensKindMismatch turn results into
 * user messages.
 */
#include "detection/LensDetection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "detection/LensMatch.h"
#include "detection/MakerNames.h"
#include "lens/CameraTableData.h"
#include "lens/LensProfile.h"
#include "lens/LensTableData.h"

namespace kelvaro {

namespace {

// The focal range a rectilinear lens is clamped into, in whole millimetres.
constexpr int kFocalBoxMin = 5;
constexpr int kFocalBoxMax = 1000;

// A lens counts as named when either text is non-blank after trimming.
bool NamesLens(const PhotoExif& exif) { return !Trimmed(exif.LensModel).empty() || !Trimmed(exif.LensId).empty(); }

bool NamesFisheye(const PhotoExif& exif) {
    return ReadLensText(exif.LensModel).Fisheye || ReadLensText(exif.LensId).Fisheye;
}

// The generic profiles were measured without a particular body in mind and offer none.
bool OffersCameras(int lensNumber) { return lensNumber != kGenericFullFrameLens && lensNumber != kGenericCircularLens; }

// Position 0 is the default full-frame item; a position past the table gives an empty name.
std::string CameraName(int position) {
    if (position == 0) return kDefaultFullFrameItem;
    return position <= kBuiltInCameraCount ? kCameraRows[position - 1].Name : std::string();
}

// A focal within 0.05 of a whole number prints without decimals: 12.04 gives "12 mm", 10.5 gives
// "10.5 mm".
std::string Millimetres(double focal) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(focal - std::round(focal)) < 0.05 ? "%.0f mm" : "%.1f mm", focal);
    return text;
}

}  // namespace

// LensModel is tried before LensId, and the first text that matches wins.
std::optional<int> LensFromExifText(const PhotoExif& exif) {
    for (const std::string* text : {&exif.LensModel, &exif.LensId})
        if (const std::optional<int> lens = MatchLensText(*text, exif.Make)) return lens;
    return std::nullopt;
}

// True when the photo names a camera but its LensModel alone matches no table lens.
bool NeedsLensId(const PhotoExif& exif) { return exif.NamesCamera() && !MatchLensText(exif.LensModel, exif.Make); }

// A zoom fisheye of 8 to 15 mm with a photo focal of 16.4 gives lround 16, clamped to 15; a
// rectilinear lens at 3.2 gives 5. Other lens types, bad lens numbers and non-positive focals give
// nothing.
std::optional<int> FocalLengthForLens(int lensNumber, double photoFocalLength) {
    if (lensNumber < 1 || lensNumber > kBuiltInLensCount || !(photoFocalLength > 0.0)) return std::nullopt;
    const LensRow& row = kLensRows[lensNumber - 1];
    const int focal = static_cast<int>(std::lround(photoFocalLength));
    if (row.LensType == kLensTypeZoomFisheye) return std::clamp(focal, row.FocalMin, row.FocalMax);
    if (row.LensType == kLensTypeRectilinear) return std::clamp(focal, kFocalBoxMin, kFocalBoxMax);
    return std::nullopt;
}

DetectedSettings DetectLensAndCamera(const PhotoExif& exif, int currentLens, const CircleFinding* picture) {
    DetectedSettings detected;
    // With neither Make nor Model the result stays empty, so DescribeDetection returns no text.
    if (exif.Make.empty() && exif.Model.empty()) return detected;
    detected.PhotoFocalLength = exif.FocalLength;

    if (const std::optional<int> lens = LensFromExifText(exif)) {
        detected.Lens = lens;
        detected.LensFrom = LensEvidence::LensText;
    } else if (picture != nullptr && (!NamesLens(exif) || NamesFisheye(exif))) {
        // A manual fisheye writes no lens, and an unknown fisheye at least says it is one.
        detected.Lens = picture->Circular ? kGenericCircularLens : kGenericFullFrameLens;
        detected.LensFrom = LensEvidence::Picture;
    }

    // Only camera, its evidence and focal are copied, so the lens fields set above survive.
    const DetectedSettings forLens = DetectCameraAndFocal(exif, LensInUse(detected, currentLens));
    detected.Camera = forLens.Camera;
    detected.CameraFrom = forLens.CameraFrom;
    detected.Focal = forLens.Focal;
    return detected;
}

DetectedSettings DetectCameraAndFocal(const PhotoExif& exif, int lensNumber) {
    DetectedSettings detected;
    if (exif.Make.empty() && exif.Model.empty()) return detected;
    detected.PhotoFocalLength = exif.FocalLength;
    // For the generic profiles no camera is matched, and Camera stays unset.
    if (OffersCameras(lensNumber)) {
        const CameraMatch camera = MatchCamera(exif);
        if (camera.From != CameraEvidence::None) {
            detected.Camera = camera.Position;
            detected.CameraFrom = camera.From;
        }
    }
    detected.Focal = FocalLengthForLens(lensNumber, exif.FocalLength);
    return detected;
}

std::string DescribeDetection(const DetectedSettings& detected) {
    if (!detected.Any()) return {};
    std::string parts;
    auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
    // Lens numbers are 1-based table rows.
    if (detected.Lens) add(Trimmed(kLensRows[*detected.Lens - 1].Name));
    if (detected.Camera) add(CameraName(*detected.Camera));
    // The focal chosen for the lens is preferred; otherwise the photo's own focal is shown, and
    // none when it is zero.
    if (detected.Focal)
        add(Millimetres(*detected.Focal));
    else if (detected.PhotoFocalLength > 0.0)
        add(Millimetres(detected.PhotoFocalLength));
    return "Lens and camera from the photo: " + parts;
}

// Returns an empty string when the profile kind agrees with the picture.
std::string LensKindMismatch(int lensNumber, const CircleFinding& picture) {
    if (IsCircularProfile(lensNumber) && !picture.Circular)
        return "The lens is a circular fisheye profile, but the picture fills the frame: choose a full-frame fisheye "
               "profile or the edges will be streaked.";
    if (IsFullFrameFisheyeProfile(lensNumber) && picture.Circular)
        return "The lens is a full-frame fisheye profile, but the picture is a circular fisheye image: choose a "
               "circular fisheye profile.";
    return {};
}

}  // namespace kelvaro
