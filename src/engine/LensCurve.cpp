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

}  // namespace

float CurveEvaluate(const TLens& lens, float x) {
    const float* A = lens.CurveIdeal.data();
    const float* B = lens.CurveFisheye.data();
    const int n = lens.CurvePointCount;
    if (x < A[1]) return static_cast<float>(static_cast<double>(x) * B[1] / A[1]);
    if (x > A[n])
        return static_cast<float>(B[n] + (static_cast<double>(x) - A[n]) * 2.0 *
                                             (static_cast<double>(B[n]) - B[n - 1]) /
                                             (static_cast<double>(A[n]) - A[n - 1]));
    if (lens.CurveKind == kCurvePolynomial)
        return static_cast<float>(Horner(lens.CurveCoeffForward, lens.CurveDegree, x));
    const int s = LagrangeStart(A, n, x);
    return LagrangeCubic(x, A + s, B + s);
}

float CurveInverse(const TLens& lens, float y) {
    if (lens.CurveKind == kCurveArctangent) {
        const AtanSegment& first = lens.AtanCoeffs[1];
        return static_cast<float>(std::tan(y / first.S) / first.K);
    }
    const float* A = lens.CurveIdeal.data();
    const float* B = lens.CurveFisheye.data();
    const int n = lens.CurvePointCount;
    if (y < B[1]) return static_cast<float>(static_cast<double>(y) * A[1] / B[1]);
    if (y > B[n])
        return static_cast<float>(A[n] + (static_cast<double>(y) - B[n]) *
                                             (static_cast<double>(A[n]) - A[n - 1]) /
                                             (static_cast<double>(B[n]) - B[n - 1]));
    if (lens.CurveKind == kCurvePolynomial)
        return static_cast<float>(Horner(lens.CurveCoeffInverse, lens.CurveDegree, y));
    const int s = LagrangeStart(B, n, y);
    return LagrangeCubic(y, B + s, A + s);
}

double CurveForwardFirst(const TLens& lens, double r) {
    if (lens.CurveKind == kCurveLagrange || lens.CurveKind == kCurveArctangent)
        return AtanSegmentValue(lens.AtanCoeffs[1], r);
    return CurveForward(lens, r);
}

}  // namespace kelvaro
