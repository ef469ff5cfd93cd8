#pragma once
// Filling the built-in tables and bringing a new engine to its start-up state.

#include "engine/ChoiceList.h"
#include "engine/Corrections.h"
#include "engine/LensModel.h"

namespace kelvaro {

// Writes the lens profiles and zoom tables; when given a list, refills it with
// the 23 lens names in table order without selecting any.
void FillLensTable(LensModel& lens, ChoiceList* lensList = nullptr);

// Writes the camera table, then rebuilds the camera list for the current lens
// and selects the lens's default camera, which also becomes CameraIndex.
void FillCameraTable(LensModel& lens, ChoiceList* cameraList = nullptr);

// The state a freshly created main window leaves the engine in: tables filled,
// lens 1 current with no camera, rotations at 0.
void StartEngine(LensModel& lens, const Corrections& values, ChoiceList* lensList = nullptr,
                 ChoiceList* cameraList = nullptr);

}  // namespace kelvaro
