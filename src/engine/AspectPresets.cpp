#include "engine/AspectPresets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
        if (!linear) p.HvOffset = fourThree ? -12 : -10;
    } else if (fourThree) {
        p.PaniniH = 0.04f;
        if (linear) {
            p.HvOffset = 9;
            p.ScaleOffset = -9;
        }
    } else if (linear) {
        p.PaniniH = lensType == kLensTypeCircularFisheye ? 0.1f : 0.025f;
        p.HvOffset = 2;
    }
}

void CylindricalVTall(AspectPresets& p, bool fitCorners, bool linear) {
    if (fitCorners) p.PaniniH = 0.2f;
    p.PaniniV = 0.2f;
    p.HvOffset = linear ? -58 : -25;
    p.ScaleOffset = linear ? 37 : 20;
}

void CylindricalHWide(AspectPresets& p, bool fitCorners, bool linear) {
    p.PaniniH = 0.2f;
    if (!fitCorners) {
        p.HvOffset = linear ? 27 : -15;
    } else {
        p.PaniniV = 1.0f;
        p.HvOffset = linear ? 30 : 22;
    }
}

// Cylinder axis horizontal, output not wider than high: tuned for 4:3 and 3:2 only.
void CylindricalHTall(AspectPresets& p, Band band, bool fitCorners, bool linear) {
    if (band == Band::Other) return;
    const bool fourThree = band == Band::FourThree;
    if (!fitCorners) {
        p.PaniniV = 0.2f;
        if (fourThree)
            p.HvOffset = 1;
        else if (linear)
            p.HvOffset = -2;
        return;
    }
    p.PaniniV = 0.04f;
    if (fourThree) {
        p.HvOffset = linear ? -7 : 1;
        p.ScaleOffset = linear ? 7 : 0;
    } else if (linear) {
        p.HvOffset = -2;
        p.ScaleOffset = 2;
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

double CurveGain(const LensModel& lens, float r) { return r > 0.0f ? CurveForwardFirst(lens, r) / r : 1.0; }

// One cylinder axis of the fit search: its positions, the source edge the
// output's edge must reach across it, and how a found factor is stored.
struct FitAxis {
    int LastPosition;   // 4 x (output extent along the axis - 1)
    double Target;      // the source edge: (source extent across / 2) / F
    double Ratio;       // source over output extent across the axis
    float LowestStart;  // a position's search starts no lower than this
    float StoredScale;  // the table keeps the found factor times this
};

// EdgePoint(position) gives the output edge point at that position along the
// axis, after the axis mappings: the coordinate along, and the one across that
// the factor scales.
template <typename EdgePoint>
void FillAlongAxis(const LensModel& lens, const MappingSetup& s, double tolerance, const FitAxis& axis,
                   EdgePoint edgePoint, std::vector<float>& table) {
    float k = 0.5f;  // carried from position to position, once per render
    int j = 0;
    for (int i = 0; i <= axis.LastPosition; ++i) {
        const float position = static_cast<float>(i) / 4.0f * s.S;
        const auto [along, across] = edgePoint(position);
        k = std::max(k - 0.2f, axis.LowestStart);
        k = BracketFitFactor(k, tolerance, axis.Target, [&](float trial) {
            const float scaled = trial * across;
            const float r = std::sqrt(along * along + scaled * scaled) * s.F / s.R0;
            return CurveGain(lens, r) * axis.Ratio * scaled - axis.Target;
        });
        const long reach = std::lrint(4.0f * position);
        for (; j <= reach && j <= kFitTableLast; ++j) table.push_back(k * axis.StoredScale);
    }
}

}  // namespace

AspectPresets ChooseAspectPresets(ProjectionKind projection, int W, int H, bool fitCorners, bool linear, int lensType) {
    AspectPresets p;
    const bool wider = W > H;
    const Band band = BandOf(W, H);
    if (projection == ProjectionKind::CylindricalV) {
        if (wider)
            CylindricalVWide(p, band, fitCorners, linear, lensType);
        else
            CylindricalVTall(p, fitCorners, linear);
    } else if (projection == ProjectionKind::CylindricalH) {
        if (wider)
            CylindricalHWide(p, fitCorners, linear);
        else
            CylindricalHTall(p, band, fitCorners, linear);
    }
    return p;
}

void FillFitTable(const LensModel& lens, const MappingSetup& s, bool quickPass, std::vector<float>& table) {
    table.clear();
    if (!IsCylindrical(s.Projection)) return;
    const double tolerance = quickPass ? 0.01 : 0.0001;
    const float E = s.S * s.HalfLong;
    const float F = s.F;
    const float bandScale = (F - 1.0f) * 0.22f + 1.0f;
    using EdgePoint = std::pair<float, float>;

    if (s.Projection == ProjectionKind::CylindricalV) {
        // The axis is horizontal; the factor scales the top and bottom edge's height.
        const FitAxis axis{4 * (s.W - 1), (s.SourceHeight / 2.0) / F, static_cast<double>(s.SourceHeight) / s.H, -0.09f,
                           0.997f};
        const float v = static_cast<float>(s.H - 1) / 2.0f * s.S / F;
        FillAlongAxis(
            lens, s, tolerance, axis,
            [&](float u) -> EdgePoint {
                if (s.Portrait)
                    return {s.Linear ? CenterEdgesH(s, u, s.HalfWidth) : PaniniAxisH(s, u, E, s.HalfAngleH / bandScale),
                            PaniniAxisV(s, v, E, s.HalfAngleV)};
                return {PaniniAxisH(s, u, E, s.HalfAngleH),
                        s.Linear ? CenterEdgesV(s, v, s.HalfHeight) : PaniniAxisV(s, v, E, s.HalfAngleV / F)};
            },
            table);
    } else {
        // The axis is vertical; the factor scales the left and right edge's width.
        const FitAxis axis{4 * (s.H - 1), (s.SourceWidth / 2.0) / F, static_cast<double>(s.SourceWidth) / s.W,
                           -std::numeric_limits<float>::infinity(), 1.0f};
        const float u = static_cast<float>(s.W - 1) / 2.0f * s.S / F;
        FillAlongAxis(
            lens, s, tolerance, axis,
            [&](float v) -> EdgePoint {
                if (s.Portrait)
                    return {PaniniAxisV(s, v, E, s.HalfAngleV),
                            s.Linear ? CenterEdgesH(s, u, s.HalfWidth) : PaniniAxisH(s, u, E, s.HalfAngleH / F)};
                // The horizontal centre/edges mapping with the half height: the presets
                // were tuned with it.
                return {s.Linear ? CenterEdgesH(s, v, s.HalfHeight) : PaniniAxisV(s, v, E, s.HalfAngleV / bandScale),
                        PaniniAxisH(s, u, E, s.HalfAngleH)};
            },
            table);
    }
}

}  // namespace kelvaro
