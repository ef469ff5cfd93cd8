/*
 * Builds what a paste gives: the copied corrections, with the preview option kept from the current
 * photo, and without lensAndFrame also its lens, camera, focal length and three crop settings.
 */
#include "session/CopiedCorrections.h"

namespace kelvaro {

Corrections PastedCorrections(const Corrections& current, const Corrections& copied, bool lensAndFrame) {
    Corrections pasted = copied;
    pasted.NearestPreview = current.NearestPreview;  // the window's option, not the photo's
    if (lensAndFrame) return pasted;
    pasted.LensPosition = current.LensPosition;
    pasted.CameraPosition = current.CameraPosition;
    pasted.FocalLength = current.FocalLength;
    pasted.AutoCrop = current.AutoCrop;
    pasted.KeepProportions = current.KeepProportions;
    pasted.CropInside = current.CropInside;
    return pasted;
}

}  // namespace kelvaro
