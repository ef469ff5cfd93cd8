#include "engine/LensCurve.h"

namespace kelvaro {

float LagrangeCubic(float x, const float* xs, const float* ys) {
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        double term = ys[i];
        for (int j = 0; j < 4; ++j) {
            if (j == i) continue;
            term *= (static_cast<double>(x) - xs[j]) / (static_cast<double>(xs[i]) - xs[j]);
        }
        sum += term;
    }
    return static_cast<float>(sum);
}

namespace {

double Horner(const CurveCoefficients& c, int degree, float x) {
    double v = c[degree + 1];
    for (int i = degree; i >= 1; --i) v = v * x + c[i];
    return v;
}

// The four neighbouring points around x among ascending keys 1..n, as the
// first point number of the four.
int LagrangeStart(const float* keys, int n, float x) {
    int e = 2;
    while (e < n && !(x < keys[e])) ++e;
    if (e == 2) return 1;
    if (e == n) return n - 3;
    return e - 2;
}

// A curve through points (keys, values), ascending, numbered 1..n: straight
// lines outside them, the polynomial or the Lagrange cubic between. Beyond the
// last point the line's slope is the last interval's times beyondSlope.
float PointCurve(const LensModel& lens, float x, const float* keys, const float* values,
                 const CurveCoefficients& polynomial, double beyondSlope) {
    const int n = lens.CurvePointCount;
    if (x < keys[1]) return static_cast<float>(static_cast<double>(x) * values[1] / keys[1]);
    if (x > keys[n])
        return static_cast<float>(values[n] + (static_cast<double>(x) - keys[n]) * beyondSlope *
                                                  (static_cast<double>(values[n]) - values[n - 1]) /
                                                  (static_cast<double>(keys[n]) - keys[n - 1]));
    if (lens.CurveKind == kCurvePolynomial) return static_cast<float>(Horner(polynomial, lens.CurveDegree, x));
    const int s = LagrangeStart(keys, n, x);
    return LagrangeCubic(x, keys + s, values + s);
}

}  // namespace

// Forward, the line beyond the last point rises at twice the last slope.
float CurveEvaluate(const LensModel& lens, float x) {
    return PointCurve(lens, x, lens.CurveIdeal.data(), lens.CurveFisheye.data(), lens.CurveCoeffForward, 2.0);
}

float CurveInverse(const LensModel& lens, float y) {
    if (lens.CurveKind == kCurveArctangent) {
        const AtanSegment& first = lens.AtanCoeffs[1];
        return static_cast<float>(std::tan(y / first.S) / first.K);
    }
    return PointCurve(lens, y, lens.CurveFisheye.data(), lens.CurveIdeal.data(), lens.CurveCoeffInverse, 1.0);
}

double CurveForwardFirst(const LensModel& lens, double r) {
    if (lens.CurveKind == kCurveLagrange || lens.CurveKind == kCurveArctangent)
        return AtanSegmentValue(lens.AtanCoeffs[1], r);
    return CurveForward(lens, r);
}

}  // namespace kelvaro
