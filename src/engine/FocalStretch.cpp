/*
 * Returns the stretch factor for a focal value v. Every lens except the default circular one uses
 * its fixed LensStretch; that one interpolates linearly in a descending table keyed by c = 1.5 v.
 */
#include "engine/Samplers.h"

namespace kelvaro {

namespace {

struct StretchPoint {
    float C;
    float Factor;
};

// Descending; a c equal to a point belongs to the segment below it.
constexpr StretchPoint kCircularStretch[] = {
    {75, 1.01f}, {50, 1.02f}, {40, 1.03f}, {34, 1.04f}, {30, 1.05f}, {27, 1.06f}, {25, 1.07f}, {23, 1.08f}, {21, 1.09f},
    {20, 1.10f}, {19, 1.11f}, {18, 1.12f}, {17, 1.13f}, {16, 1.15f}, {15, 1.16f}, {14, 1.18f}, {13, 1.21f}, {12, 1.24f},
    {11, 1.27f}, {10, 1.32f}, {9, 1.37f},  {8, 1.44f},  {7, 1.53f},  {6, 1.65f},  {5, 1.83f},  {4, 2.10f},  {3, 2.56f},
};

constexpr int kDefaultCircularLens = 2;

}  // namespace

float FocalStretchFactor(const LensModel& lens, float v) {
    if (lens.LensIndex != kDefaultCircularLens) return lens.LensStretch;
    const double c = 1.5 * static_cast<double>(v);
    // Above the first key (c > 75, so v > 50) there is no stretch.
    if (c > kCircularStretch[0].C) return 1.0f;
    constexpr int count = sizeof kCircularStretch / sizeof kCircularStretch[0];
    for (int i = 1; i < count; ++i) {
        const StretchPoint& low = kCircularStretch[i];
        if (c > low.C) {
            const StretchPoint& high = kCircularStretch[i - 1];
            // Example: c = 35 lies between 40 (1.03) and 34 (1.04), giving (1 * 1.03 + 5 * 1.04) /
            // 6 ≈ 1.0383.
            return static_cast<float>(((c - low.C) * high.Factor + (high.C - c) * low.Factor) /
                                      (static_cast<double>(high.C) - low.C));
        }
    }
    // c at or below 3 (v ≤ 2) passes every key.
    return 3.0f;
}

}  // namespace kelvaro
