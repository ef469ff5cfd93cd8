#include "engine/AspectPresets.h"

#include <algorithm>
#include <cmath>

#include "engine/LensCurve.h"
#include "engine/MapPixel.h"

namespace kelvaro {

namespace {

enum class Band { FourThree, ThreeTwo, Other };

Band BandOf(int W, int H) {
    const double ratio = W > H ? static_cast<double>(W) / H : static_cast<double>(H) / W;
    if (ratio > 1.32 && ratio < 1.35) return Band::FourThree;
    if (ratio > 1.49 && ratio < 1.51) return Band::ThreeTwo;
    return Band::Other;
}

// Cylinder axis vertical, output wider than high: tuned for 4:3 and 3:2 only.
void CylindricalVWide(AspectPresets& p, Band band, bool fitCorners, bool linear, int lensType) {
    if (band == Band::Other) return;
    const bool fourThree = band == Band::FourThree;
    if (!fitCorners) {
        p.PaniniH = 0.2f;
        if (!linear) p.hvOffset = fourThree ? -12 : -10;
    } else if (fourThree) {
        p.PaniniH = 0.04f;
        if (linear) {
            p.hvOffset = 9;
            p.scaleOffset = -9;
        }
    } else if (linear) {
        p.PaniniH = lensType == kLensTypeCircularFisheye ? 0.1f : 0.025f;
        p.hvOffset = 2;
    }
}

void CylindricalVTall(AspectPresets& p, bool fitCorners, bool linear) {
    if (fitCorners) p.PaniniH = 0.2f;
    p.PaniniV = 0.2f;
    p.hvOffset = linear ? -58 : -25;
    p.scaleOffset = linear ? 37 : 20;
}

void CylindricalHWide(AspectPresets& p, bool fitCorners, bool linear) {
    p.PaniniH = 0.2f;
    if (!fitCorners) {
        p.hvOffset = linear ? 27 : -15;
    } else {
        p.PaniniV = 1.0f;
        p.hvOffset = linear ? 30 : 22;
    }
}

// Cylinder axis horizontal, output not wider than high: tuned for 4:3 and 3:2 only.
void CylindricalHTall(AspectPresets& p, Band band, bool fitCorners, bool linear) {
    if (band == Band::Other) return;
    const bool fourThree = band == Band::FourThree;
    if (!fitCorners) {
        p.PaniniV = 0.2f;
        if (fourThree) p.hvOffset = 1;
        else if (linear) p.hvOffset = -2;
        return;
    }
    p.PaniniV = 0.04f;
    if (fourThree) {
        p.hvOffset = linear ? -7 : 1;
        p.scaleOffset = linear ? 7 : 0;
    } else if (linear) {
        p.hvOffset = -2;
        p.scaleOffset = 2;
    }
}

// Walks k up in steps of 0.1 until the edge point passes the source edge, then
// back and forth with the step halved at each reversal.
template <typename EdgeMiss>
float BracketFitFactor(float k, double tolerance, double target, EdgeMiss miss) {
    float step = 0.1f;
    int dir = 1;
    for (int n = 0; n < kFitSearchStepLimit; ++n) {
        k = k + step;
        const double err = miss(k);
        if (err > 0.0 && dir == 1) {
            dir = -1;
            step = step / -2.0f;
        } else if (err <= 0.0 && dir == -1) {
            dir = 1;
            step = step / -2.0f;
        }
        if (std::fabs(err) / target < tolerance) break;
    }
    return k;
}

double CurveGain(const TLens& lens, float r) {
    return r > 0.0f ? CurveForwardFirst(lens, r) / r : 1.0;
}

}  // namespace

AspectPresets ChooseAspectPresets(ProjectionKind projection, int W, int H, bool fitCorners, bool linear,
                                  int lensType) {
    AspectPresets p;
    const bool wider = W > H;
    const Band band = BandOf(W, H);
    if (projection == ProjectionKind::CylindricalV) {
        if (wider) CylindricalVWide(p, band, fitCorners, linear, lensType);
        else CylindricalVTall(p, fitCorners, linear);
    } else if (projection == ProjectionKind::CylindricalH) {
        if (wider) CylindricalHWide(p, fitCorners, linear);
        else CylindricalHTall(p, band, fitCorners, linear);
    }
    return p;
}

void FillFitTable(TLens& lens, const MappingSetup& s, bool quickPass) {
    if (!IsCylindrical(s.projection)) return;
    const double tolerance = quickPass ? 0.01 : 0.0001;
    const float E = s.S * s.halfLong;
    const float F = s.F;
    const float bandScale = (F - 1.0f) * 0.22f + 1.0f;
    float* table = lens.FitTable.data();
    float k = 0.5f;
    int j = 0;

    if (s.projection == ProjectionKind::CylindricalV) {
        const double target = (s.srcH / 2.0) / F;
        const double ratio = static_cast<double>(s.srcH) / s.H;
        const float v = static_cast<float>(s.H - 1) / 2.0f * s.S / F;
        const int last = 4 * (s.W - 1);
        for (int i = 0; i <= last; ++i) {
            const float u = static_cast<float>(i) / 4.0f * s.S;
            float xp, yp;
            if (s.portrait) {
                xp = s.linear ? CenterEdgesH(s, u, s.halfW) : PaniniAxisH(s, u, E, s.halfAngleH / bandScale);
                yp = PaniniAxisV(s, v, E, s.halfAngleV);
            } else {
                xp = PaniniAxisH(s, u, E, s.halfAngleH);
                yp = s.linear ? CenterEdgesV(s, v, s.halfH) : PaniniAxisV(s, v, E, s.halfAngleV / F);
            }
            k = std::max(k - 0.2f, -0.09f);
            k = BracketFitFactor(k, tolerance, target, [&](float trial) {
                const float yk = trial * yp;
                const float r = std::sqrt(xp * xp + yk * yk) * F / s.R0;
                return CurveGain(lens, r) * ratio * yk - target;
            });
            const long reach = std::lrint(4.0f * u);
            while (j <= reach && j <= kFitTableLast) table[j++] = k * 0.997f;
        }
    } else {
        const double target = (s.srcW / 2.0) / F;
        const double ratio = static_cast<double>(s.srcW) / s.W;
        const float u = static_cast<float>(s.W - 1) / 2.0f * s.S / F;
        const int last = 4 * (s.H - 1);
        for (int i = 0; i <= last; ++i) {
            const float v = static_cast<float>(i) / 4.0f * s.S;
            float xp, yp;
            if (s.portrait) {
                yp = PaniniAxisV(s, v, E, s.halfAngleV);
                xp = s.linear ? CenterEdgesH(s, u, s.halfW) : PaniniAxisH(s, u, E, s.halfAngleH / F);
            } else {
                // The horizontal centre/edges mapping with the half height: kept as the
                // presets were tuned with it.
                yp = s.linear ? CenterEdgesH(s, v, s.halfH) : PaniniAxisV(s, v, E, s.halfAngleV / bandScale);
                xp = PaniniAxisH(s, u, E, s.halfAngleH);
            }
            k = k - 0.2f;
            k = BracketFitFactor(k, tolerance, target, [&](float trial) {
                const float xk = trial * xp;
                const float r = std::sqrt(xk * xk + yp * yp) * F / s.R0;
                return CurveGain(lens, r) * ratio * xk - target;
            });
            const long reach = std::lrint(4.0f * v);
            while (j <= reach && j <= kFitTableLast) table[j++] = k;
        }
    }
}

}  // namespace kelvaro
