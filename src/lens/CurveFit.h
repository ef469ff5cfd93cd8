#pragma once
// Least-squares polynomial fit of a lens curve through its sample points.

#include <array>

namespace kelvaro {

constexpr int kCurveDegree = 13;

// Coefficients numbered 1..degree + 1 (element 0 unused), constant term first.
using CurveCoefficients = std::array<float, kCurveDegree + 2>;

// x and y are numbered from 1 (element 0 unused); every x must be above 0.
CurveCoefficients FitCurvePolynomial(const float* x, const float* y, int n, int degree = kCurveDegree);

}  // namespace kelvaro
