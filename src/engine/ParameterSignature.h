#pragma once
// The change-detection texts: every value that affects the corrected image,
// joined without separators and compared whole, never parsed.

#include <string>

#include "engine/Corrections.h"

namespace kelvaro {

// The four shaded margins of the crop frame, in pixels.
struct CropMargins {
    int PanelLeftWidth = 0;
    int PanelRightWidth = 0;
    int PanelTopHeight = 0;
    int PanelBottomHeight = 0;
};

std::string ParameterSignature(const Corrections& values);

// The signature followed by the crop frame; tells whether there is unsaved work.
std::string SavedState(const Corrections& values, const CropMargins& frame);

// A box value rounded to 15 significant digits in plain decimals without trailing zeros.
std::string SignatureReal(double value);

}  // namespace kelvaro
