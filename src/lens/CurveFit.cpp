#include "lens/CurveFit.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kelvaro {

// The degree-13 normal equations are badly conditioned, so the arithmetic is
// pinned down: every stored entry is a 32-bit float, while each expression
// that produces one (powers included) is evaluated in double and rounded once
// when stored. Any other reading gives visibly different curves.
CurveCoefficients FitCurvePolynomial(const float* x, const float* y, int n, int degree) {
    assert(degree >= 0 && degree <= kCurveDegree);
    const int m = degree + 1;
    float A[kCurveDegree + 2][kCurveDegree + 2] = {};
    float b[kCurveDegree + 2] = {};

    auto power = [](float base, int exponent) -> double {
        if (exponent == 0) return 1.0;
        return std::exp(std::log(static_cast<double>(base)) * exponent);
    };

    for (int p = 1; p <= n; ++p) {
        for (int i = 1; i <= m; ++i) {
            for (int j = i; j <= m; ++j) {
                A[i][j] = static_cast<float>(static_cast<double>(A[i][j]) + power(x[p], i + j - 2));
                A[j][i] = A[i][j];
            }
            b[i] = static_cast<float>(static_cast<double>(b[i]) + power(x[p], i - 1) * static_cast<double>(y[p]));
        }
    }
    A[1][1] = static_cast<float>(n);

    for (int k = 1; k <= m - 1; ++k) {
        int pivot = k;
        float best = std::fabs(A[k][k]);
        for (int r = k + 1; r <= m; ++r) {
            if (std::fabs(A[r][k]) > best) {
                best = std::fabs(A[r][k]);
                pivot = r;
            }
        }
        if (pivot != k) {
            for (int c = 1; c <= m; ++c) std::swap(A[k][c], A[pivot][c]);
            std::swap(b[k], b[pivot]);
        }
        for (int r = k + 1; r <= m; ++r) {
            const float f = static_cast<float>(static_cast<double>(A[r][k]) / A[k][k]);
            for (int c = 1; c <= m; ++c)
                A[r][c] = static_cast<float>(static_cast<double>(A[r][c]) - static_cast<double>(A[k][c]) * f);
            b[r] = static_cast<float>(static_cast<double>(b[r]) - static_cast<double>(f) * b[k]);
        }
    }

    CurveCoefficients C{};
    C[m] = static_cast<float>(static_cast<double>(b[m]) / A[m][m]);
    for (int i = m - 1; i >= 1; --i) {
        double sum = 0.0;
        for (int j = i + 1; j <= m; ++j) sum += static_cast<double>(A[i][j]) * C[j];
        C[i] = static_cast<float>((static_cast<double>(b[i]) - sum) / A[i][i]);
    }
    return C;
}

}  // namespace kelvaro
