#pragma once
// Evaluation of the current lens curve: ideal (rectilinear) radius to fisheye
// radius and back, in the form the lens's curve kind asks for.

#include <cmath>

#include "engine/LensModel.h"

namespace kelvaro {

// Four-point Lagrange interpolation through (xs[0], ys[0]) .. (xs[3], ys[3]).
float LagrangeCubic(float x, const float* xs, const float* ys);

// From the points or polynomial, without the lookup table; curve kinds 1 and 2.
float CurveEvaluate(const LensModel& lens, float x);

// Fisheye radius to ideal radius; for the arctangent kind the first segment only.
float CurveInverse(const LensModel& lens, float y);

// Ideal to fisheye with the arctangent kind's first segment only (the fit search's curve).
double CurveForwardFirst(const LensModel& lens, double r);

inline double AtanSegmentValue(const AtanSegment& s, double r) { return s.S * std::atan(s.K * r); }

// Arctangent curve with its blended segment changes and the slow rise beyond 6.
inline double CurveForwardArctangent(const LensModel& lens, double r) {
    const auto& A = lens.CurveIdeal;
    const int s1 = lens.AtanSplit1;
    const int s2 = lens.AtanSplit2;
    double f = AtanSegmentValue(lens.AtanCoeffs[1], r);
    if (s1 > 0) {
        if (r > A[s1]) {
            f = AtanSegmentValue(lens.AtanCoeffs[2], r);
            if (s2 > 0) {
                if (r > A[s2]) {
                    f = AtanSegmentValue(lens.AtanCoeffs[3], r);
                } else if (r > A[s2 - 1]) {
                    const double w = (r - A[s2 - 1]) / (static_cast<double>(A[s2]) - A[s2 - 1]);
                    f = w * AtanSegmentValue(lens.AtanCoeffs[3], r) + (1.0 - w) * f;
                }
            }
        } else if (r > A[s1 - 1]) {
            const double w = (r - A[s1 - 1]) / (static_cast<double>(A[s1]) - A[s1 - 1]);
            f = w * AtanSegmentValue(lens.AtanCoeffs[2], r) + (1.0 - w) * f;
        }
    }
    if (r > 6.0) f = f + (r - 6.0) * 0.1;
    return f;
}

// Runs once per output pixel: point-based curves answer from CurveLookup up to radius 2.
inline double CurveForward(const LensModel& lens, double r) {
    if (lens.CurveKind == kCurveArctangent) return CurveForwardArctangent(lens, r);
    if (r > 2.0) return CurveEvaluate(lens, static_cast<float>(r));
    long k = std::lrint(r * kCurveLookupSteps);
    if (k < 0) k = 0;
    if (k > kCurveLookupLast) k = kCurveLookupLast;
    return lens.CurveLookup[static_cast<std::size_t>(k)];
}

}  // namespace kelvaro
