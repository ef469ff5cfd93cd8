#pragma once
// The change-detection texts: every value that affects the corrected image,
// joined without separators and compared whole, never parsed.

#include <string>

#include "engine/Corrections.h"
#include "pixels/ImageBuffer.h"

namespace kelvaro {

std::string ParameterSignature(const Corrections& values);

// The signature followed by the part of the photo's result the crop frame cuts
// (in the photo's pixels, so that no window size changes it); tells whether
// there is unsaved work.
std::string SavedState(const Corrections& values, const CropRect& framePart);

// A box value rounded to 15 significant digits in plain decimals without trailing zeros.
std::string SignatureReal(double value);

}  // namespace kelvaro
