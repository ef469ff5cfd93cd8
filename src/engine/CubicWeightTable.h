#pragma once
// Catmull-Rom weights at every 1/1024 of a pixel, for the table sampler of 8-bit
// photos: the four vertical weights as 14-bit fixed point for an integer
// multiply-add, the four horizontal ones as floats that also undo that scale.

#include <array>
#include <cstdint>

namespace kelvaro {

constexpr int kCubicWeightSteps = 1024;  // positions per pixel
constexpr int kCubicWeightShift = 14;    // fixed-point bits of the vertical weights

struct CubicWeights {
    std::int16_t Vertical[4];  // sum to exactly 1 << kCubicWeightShift
    float Horizontal[4];       // the weights divided by 1 << kCubicWeightShift
};

using CubicWeightTable = std::array<CubicWeights, kCubicWeightSteps + 1>;

// Built once, on first use; read-only afterwards.
const CubicWeightTable& CatmullRomWeights();

}  // namespace kelvaro
