/*
 * Prepares a lens model for one lens, camera and focal length by running the engine's setup steps
 * in the window's order, and writes what they settle on back into the corrections.
 */
#include "processing/LensChoice.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/LensPreparation.h"

namespace kelvaro {

Corrections PrepareLensChoice(LensModel& lens, Corrections base, const LensChoice& choice) {
    // The lens number counts from 1, the list position from 0.
    base.LensPosition = choice.Lens - 1;
    base.FocalLength = choice.Focal;
    StartEngine(lens, base);
    SelectLens(lens, choice.Lens, base);
    FillCameraTable(lens);
    const LensProfile& profile = lens.LensTable[choice.Lens];
    base.CameraPosition = choice.Camera.value_or(profile.DefaultCamera);
    if (profile.LensType == kLensTypeZoomFisheye)
        base.FocalLength = std::clamp(base.FocalLength, profile.FocalMin, profile.FocalMax);
    SelectCamera(lens, base.CameraPosition, base);
    UpdateRectilinearAngle(lens, base);
    return base;
}

}  // namespace kelvaro
