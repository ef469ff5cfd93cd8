#pragma once
// The lens curve's factor CurveForward(r) / r as a table over the radius, for
// full-size renders and previews: linear interpolation between entries saves the
// curve's arctangents per pixel (curves of points answer from their own lookup
// up to its end, as cheaply and exactly). The table is as fine as the curve needs for its
// positions to stay within a few ten-thousandths of a pixel of the exact ones, which
// it checks between every pair of entries when it is built; where the curve
// turns too sharply for that (a joint between its pieces) and past the table's
// end, the exact curve answers. The rest of the mapping after the projection
// step is MapFromProjection's, in its order.

#include <cmath>
#include <vector>

#include "engine/MapPixel.h"

namespace kelvaro {

class RadialCurveTable {
public:
    static constexpr int kFewestEntries = 4096;
    static constexpr int kMostEntries = 65536;

    // maxSquaredRadius: the largest X * X + Y * Y the render is expected to ask
    // for, in the projection step's units. Sized once per render.
    void Build(const MappingSetup& s, float maxSquaredRadius);

    [[gnu::always_inline]] float Factor(const MappingSetup& s, float squaredRadius) const {
        const float t = std::sqrt(squaredRadius) * InverseEntryStep;
        // Also false for a NaN or an infinite radius, which the exact curve takes as it comes.
        if (!(t < LastPlace) || t < LookupEnd) return ExactFactor(s, squaredRadius);
        const int i = static_cast<int>(t);
        const float f = t - static_cast<float>(i);
        const float v = Factors[i] + f * (Factors[i + 1] - Factors[i]);
        // Entries the table could not follow are NaN, and so is whatever reads them.
        return v == v ? v : ExactFactor(s, squaredRadius);
    }

    // The exact path's factor for one squared radius.
    static float ExactFactor(const MappingSetup& s, float squaredRadius);

    // Entries() + 1 factors, and what turns a radius into a place among them.
    const float* Entries() const { return Factors.data(); }
    int EntryCount() const { return static_cast<int>(Factors.size()) - 1; }
    float InverseStep() const { return InverseEntryStep; }

    // Below this place the curve answers from its own lookup, which is as cheap
    // as the table and the only way to give its steps exactly; -1 for curves without one.
    float LookupPlace() const { return LookupEnd; }

    // A source position the table gives this close to the photo's edge (in source
    // pixels) may lie on the other side of it exactly: the caller maps it exactly.
    float EdgeMargin() const { return EdgeMarginPixels; }

private:
    // Fills `entries` intervals over [0, top] and returns the largest error found
    // between entries in source pixels, marking the intervals past `tolerance` NaN.
    double Fill(const MappingSetup& s, double top, int entries, int& misses);

    std::vector<float> Factors;
    float InverseEntryStep = 0.0f;
    float LastPlace = 0.0f;
    float LookupEnd = -1.0f;
    float EdgeMarginPixels = 0.01f;
};

// MapFromProjection with the curve's factor from the table.
[[gnu::always_inline]] inline SourceOffset MapFromProjectionTabled(const MappingSetup& s, const RadialCurveTable& curve,
                                                                   float X, float Y) {
    return MapFromProjectionWith(
        s, X, Y, [&](float x, float y) __attribute__((always_inline)) { return curve.Factor(s, x * x + y * y); });
}

}  // namespace kelvaro
