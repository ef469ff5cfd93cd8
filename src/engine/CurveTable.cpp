#include "engine/CurveTable.h"

#include <algorithm>
#include <cmath>

#include "engine/LensCurve.h"

namespace kelvaro {

float RadialCurveTable::ExactFactor(const MappingSetup& s, float squaredRadius) {
    const float r = std::sqrt(squaredRadius) * s.F / s.R0;
    return r > 0.0f ? static_cast<float>(CurveForward(*s.lens, r) / r) : 1.0f;
}

void RadialCurveTable::Build(const MappingSetup& s, float maxSquaredRadius) {
    factors_.resize(kEntries + 1);
    const double top = std::max(static_cast<double>(maxSquaredRadius), 1.0);
    const double step = top / kEntries;
    inverseStep_ = static_cast<float>(1.0 / step);
    for (int i = 1; i <= kEntries; ++i) {
        const double q = step * i;
        const double r = std::sqrt(q) * s.F / s.R0;
        factors_[i] = static_cast<float>(CurveForward(*s.lens, r) / r);
    }
    // At the centre the factor multiplies a zero; the entry only shapes the first interval.
    factors_[0] = 2.0f * factors_[1] - factors_[2];
}

}  // namespace kelvaro
