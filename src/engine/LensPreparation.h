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

// The rectilinear profile's half angle of view, in degrees, from the focal length and
// the sensor width of camera list position `camera`.
float RectilinearHalfAngle(const LensModel& lens, int camera, int focalLength);

// For the rectilinear profile: its half angle of view from focal length and sensor width.
void UpdateRectilinearAngle(LensModel& lens, const Corrections& values);

// The sensor width in use for a photo of this size: the camera's resolution
// entry, else its shape width, else its sensor width.
int CameraWidthForImage(const CameraProfile& camera, int width, int height);

// The field scale that ties the selected lens's curve to a photo of width x height
// pixels, with the warp value (-240..240) applied; a zoom fisheye's image circle is
// not included (PreparedLens adds it).
float FieldScale(const LensModel& lens, int width, int height, int warp);

}  // namespace kelvaro
