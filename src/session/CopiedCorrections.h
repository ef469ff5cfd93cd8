#pragma once
// Corrections carried from one photo to another (copy, then paste on the next photo of
// a shoot): the geometry always, the lens and the crop frame's rule only when asked,
// since each photo of a shoot may have its own lens and framing.

#include "engine/Corrections.h"

namespace kelvaro {

// `current` with the copied corrections; with `lensAndFrame` also the copied lens,
// camera, focal length and the crop rules, else those stay the current photo's.
Corrections PastedCorrections(const Corrections& current, const Corrections& copied, bool lensAndFrame);

}  // namespace kelvaro
