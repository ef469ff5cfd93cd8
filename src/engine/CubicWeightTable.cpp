#include "engine/CubicWeightTable.h"

#include <cmath>

namespace kelvaro {
namespace {

// The weights of p0..p3 that CubicInterpolate applies at t.
void CatmullRom(double t, double w[4]) {
    const double t2 = t * t, t3 = t2 * t;
    w[0] = 0.5 * (-t3 + 2.0 * t2 - t);
    w[1] = 0.5 * (3.0 * t3 - 5.0 * t2 + 2.0);
    w[2] = 0.5 * (-3.0 * t3 + 4.0 * t2 + t);
    w[3] = 0.5 * (t3 - t2);
}

CubicWeightTable MakeTable() {
    CubicWeightTable table{};
    const double unit = 1 << kCubicWeightShift;
    for (int i = 0; i <= kCubicWeightSteps; ++i) {
        double w[4];
        CatmullRom(static_cast<double>(i) / kCubicWeightSteps, w);
        int sum = 0, largest = 0;
        for (int k = 0; k < 4; ++k) {
            table[i].Vertical[k] = static_cast<std::int16_t>(std::lrint(w[k] * unit));
            table[i].Horizontal[k] = static_cast<float>(w[k] / unit);
            sum += table[i].Vertical[k];
            if (w[k] > w[largest]) largest = k;
        }
        // A flat area must come out unchanged: the rounding's remainder goes to the largest weight.
        table[i].Vertical[largest] =
            static_cast<std::int16_t>(table[i].Vertical[largest] + (1 << kCubicWeightShift) - sum);
    }
    return table;
}

}  // namespace

const CubicWeightTable& CatmullRomWeights() {
    static const CubicWeightTable table = MakeTable();
    return table;
}

}  // namespace kelvaro
