#pragma once
// A lens model made ready for one lens, camera and focal length, with every other
// correction as given: what a photo of a batch or of kelvaro-cli renders with when its
// lens differs from the one chosen for the run.

#include <optional>

#include "engine/Corrections.h"
#include "engine/LensModel.h"

namespace kelvaro {

struct LensChoice {
    int Lens = 1;               // lens number 1..23
    std::optional<int> Camera;  // camera list position; none: the lens's default camera
    int Focal = 18;             // millimetres, kept within a zoom fisheye's range
    bool operator==(const LensChoice&) const = default;
};

// Prepares `lens` as choosing `choice` in the window would, and returns `base` with the
// lens, camera and focal length it ends up using.
Corrections PrepareLensChoice(LensModel& lens, Corrections base, const LensChoice& choice);

}  // namespace kelvaro
