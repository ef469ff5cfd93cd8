#include "engine/CurveTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/LensCurve.h"

namespace kelvaro {

namespace {

// How far a tabled source position may lie from the exact one, in source pixels:
// well under the bicubic weights' own rounding to 1/1024 of a pixel's effect, and
// fine enough for 16-bit output, whose weights are exact, to stay on average within
// an eighth of a level. Much finer would be below the positions' own float rounding
// far from the centre, and the table would give way to the exact curve everywhere.
constexpr double kTolerance = 0.0004;

}  // namespace

float RadialCurveTable::ExactFactor(const MappingSetup& s, float squaredRadius) {
    const float r = std::sqrt(squaredRadius) * s.F / s.R0;
    return r > 0.0f ? static_cast<float>(CurveForward(*s.Lens, r) / r) : 1.0f;
}

double RadialCurveTable::Fill(const MappingSetup& s, double top, int entries, int& misses) {
    Factors.assign(static_cast<std::size_t>(entries) + 1, 0.0f);
    const double step = top / entries;
    InverseEntryStep = static_cast<float>(1.0 / step);
    LastPlace = static_cast<float>(entries);
    // The exact path's factor at a radius, from the squared radius as a pixel would give it.
    auto exact = [&](double radius) {
        return static_cast<double>(ExactFactor(s, static_cast<float>(radius * radius)));
    };
    for (int i = 1; i <= entries; ++i) Factors[i] = static_cast<float>(exact(step * i));
    // At the centre the factor multiplies a zero; the entry only shapes the first interval.
    Factors[0] = 2.0f * Factors[1] - Factors[2];

    // Point-based curves answer from their lookup up to ideal radius 2, in steps no
    // table could follow; the table serves only past it.
    const double idealPerUnit = static_cast<double>(s.F) / s.R0;
    const bool lookup = s.Lens->CurveKind != kCurveArctangent;
    LookupEnd = lookup ? static_cast<float>(2.0 / idealPerUnit / step) : -1.0f;
    const double toPixels = std::max(s.Sx, s.Sy);
    std::vector<int> missed;
    double largest = 0.0;
    for (int i = 0; i < entries; ++i) {
        if (i + 1 < LookupEnd) continue;
        const double middle = step * (i + 0.5);
        const double a = Factors[i], b = Factors[i + 1];
        const double error = std::fabs(0.5 * (a + b) - exact(middle)) * middle * toPixels;
        if (!(error <= kTolerance)) {
            missed.push_back(i);
            continue;
        }
        largest = std::max(largest, error);
    }
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (int i : missed) Factors[i] = Factors[i + 1] = none;
    misses = static_cast<int>(missed.size());
    return largest;
}

void RadialCurveTable::Build(const MappingSetup& s, float maxSquaredRadius) {
    double top = std::sqrt(std::max(static_cast<double>(maxSquaredRadius), 1.0));
    if (!std::isfinite(top)) top = 1.0;
    // Finer while misses are more than the odd joint between the curve's pieces.
    for (int entries = kFewestEntries;; entries *= 2) {
        int misses = 0;
        const double largest = Fill(s, top, entries, misses);
        if (misses * 64 <= entries || entries >= kMostEntries) {
            EdgeMarginPixels = static_cast<float>(std::max(0.01, 2.0 * largest));
            return;
        }
    }
}

}  // namespace kelvaro
