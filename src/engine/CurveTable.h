#pragma once
// The lens curve's factor CurveForward(r) / r as a table in the squared radius,
// for renders with 8-bit output: linear interpolation between 4096 entries moves
// a source position by about a thousandth of a pixel and saves the curve's
// arctangents per pixel. Beyond the table the exact curve answers. The rest of
// the mapping after the projection step is MapFromProjection's, in its order.

#include <vector>

#include "engine/MapPixel.h"

namespace kelvaro {

class RadialCurveTable {
public:
    static constexpr int kEntries = 4096;

    // maxSquaredRadius: the largest X * X + Y * Y the render is expected to ask
    // for, in the projection step's units. Sized once per render.
    void Build(const MappingSetup& s, float maxSquaredRadius);

    [[gnu::always_inline]] float Factor(const MappingSetup& s, float squaredRadius) const {
        const float t = squaredRadius * inverseStep_;
        // Written so that a NaN, which extreme corrections can make of a point,
        // goes to the exact curve too instead of indexing the table.
        if (!(t >= 0.0f && t < static_cast<float>(kEntries))) return ExactFactor(s, squaredRadius);
        const int i = static_cast<int>(t);
        const float f = t - static_cast<float>(i);
        return factors_[i] + f * (factors_[i + 1] - factors_[i]);
    }

    // The exact path's factor for one squared radius.
    static float ExactFactor(const MappingSetup& s, float squaredRadius);

    // kEntries + 1 factors, and what turns a squared radius into a place among them.
    const float* Entries() const { return factors_.data(); }
    float InverseStep() const { return inverseStep_; }

private:
    std::vector<float> factors_;
    float inverseStep_ = 0.0f;
};

// MapFromProjection with the curve's factor from the table.
[[gnu::always_inline]] inline SourceOffset MapFromProjectionTabled(const MappingSetup& s, const RadialCurveTable& curve,
                                                                   float X, float Y) {
    return MapFromProjectionWith(
        s, X, Y, [&](float x, float y) __attribute__((always_inline)) { return curve.Factor(s, x * x + y * y); });
}

}  // namespace kelvaro
