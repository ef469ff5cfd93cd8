#pragma once
// Making a lens current and tying its normalised curve to the photo's pixels.

#include "engine/Corrections.h"
#include "engine/LensModel.h"

namespace kelvaro {

// Copies lens number k (1..23) into the working data, fits both curve
// polynomials, fills CurveLookup for point-based curves and derives the
// projection angles from the focal length and the centre/edges values.
void SelectLens(LensModel& lens, int k, const Corrections& values);

// Records camera list position c and re-prepares the current lens.
void SelectCamera(LensModel& lens, int c, const Corrections& values);

// For the rectilinear profile: its half angle of view from focal length and sensor width.
void UpdateRectilinearAngle(LensModel& lens, const Corrections& values);

// The sensor width in use for a photo of this size: the camera's resolution
// entry, else its shape width, else its sensor width.
int CameraWidthForImage(const CameraProfile& camera, int width, int height);

// The lens re-prepared for these values, and the field scale that ties its
// curve to a photo of width x height pixels.
float PrepareFieldScale(LensModel& lens, int width, int height, const Corrections& values);

}  // namespace kelvaro
