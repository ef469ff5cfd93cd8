#pragma once
// Inverse mapping of one output pixel into the fisheye photo. The final
// corrections are undone first, then the projection, the perspectives, the lens
// curve and the initial rotation: the reverse of the order the user sees them act.
// Inline and free of allocation: it runs once per output pixel.

#include <cmath>

#include "engine/LensCurve.h"
#include "engine/MappingSetup.h"

namespace kelvaro {

struct SourceOffset {
    float Xs;  // from the source centre, in source pixels
    float Ys;
};

// Panini-family profile: d = 0 is the rectilinear tan u, d = 1 the stereographic 2 tan(u / 2).
inline float PaniniProfile(float d, float u) { return (1.0f + d) * std::sin(u) / (d + std::cos(u)); }

// A coordinate proportional to an angle (c = R / F at angle alpha) becomes a
// Panini-projected one that agrees with it there. pdAlpha is PaniniProfile(d, alpha).
inline float PaniniAxis(float c, float R, float F, float alpha, float d, float pdAlpha) {
    const float scale = R / F;
    float u = std::fabs(c) / scale * alpha;
    if (u > 1.56f) u = 1.56f;
    const float result = PaniniProfile(d, u) * scale / pdAlpha;
    return c < 0.0f ? -result : (c > 0.0f ? result : 0.0f);
}

inline float PaniniAxisH(const MappingSetup& s, float c, float R, float alpha) {
    return PaniniAxis(c, R, s.F, alpha, s.PaniniH, PaniniProfile(s.PaniniH, alpha));
}

// The vertical mapping never flips a coordinate to the other side of the centre.
inline float PaniniAxisVGuard(float c, float result) {
    if ((c >= 0.0f && result < 0.0f) || (c < 0.0f && result > 0.0f)) return c;
    return result;
}

inline float PaniniAxisV(const MappingSetup& s, float c, float R, float alpha) {
    return PaniniAxisVGuard(c, PaniniAxis(c, R, s.F, alpha, s.PaniniV, PaniniProfile(s.PaniniV, alpha)));
}

// Keeps 0 and +-h fixed and changes the centre's magnification by 1 / (1 + k).
inline float CenterEdges(float c, float h, int value) {
    if (value == 0) return c;
    const float k = value > 0 ? static_cast<float>(value / 20.0) : static_cast<float>(value / 60.0);
    return c * (1.0f + k * std::fabs(c) / h) / (1.0f + k);
}

inline float CenterEdgesH(const MappingSetup& s, float c, float h) { return CenterEdges(c, h, s.CeH); }
inline float CenterEdgesV(const MappingSetup& s, float c, float h) { return CenterEdges(c, h, s.CeV); }

// Factor of the tangent remap; exactly 1 at |c| = h whatever the value.
inline float TangentFactor(float c, float h, const TangentRemap& remap) {
    const float t = std::fabs(c) < 0.2f ? 0.2f : c;
    const float a = std::atan(t / h);
    const float b = remap.Gain * a;
    return std::tan(b) * h / remap.Normaliser / t;
}

// Rotation by -angle about the origin; points within 0.01 of an axis are first
// moved onto its positive side.
inline void RotatePoint(float& X, float& Y, float cosA, float sinA) {
    if (std::fabs(X) < 0.01f) X = 0.01f;
    if (std::fabs(Y) < 0.01f) Y = 0.01f;
    const float x = X * cosA + Y * sinA;
    const float y = Y * cosA - X * sinA;
    X = x;
    Y = y;
}

inline float FitFactor(const MappingSetup& s, float c) {
    if (!s.FitCorners) return s.FitTable[0];
    long n = std::lrint(std::fabs(4.0f * c));
    // lrint gives a negative number for a NaN or a value past a long's range.
    if (n > s.FitTableLast || n < 0) n = s.FitTableLast;
    return s.FitTable[n];
}

// A perspective step: `along` runs in the tilt's direction, `across` is
// narrowed or widened with the distance along it.
inline void ApplyPerspective(const PerspectiveStep& p, float P, float& along, float& across) {
    const float a = std::atan((p.K * along + p.O) / P);
    const float b = p.Angle - a;
    const float moved = p.T - std::tan(b) * P;
    across = std::cos(a) * across / std::cos(b);
    along = moved;
}

inline void PerspectiveV(const MappingSetup& s, float& X, float& Y) { ApplyPerspective(s.PerspectiveV, s.P, Y, X); }
inline void PerspectiveH(const MappingSetup& s, float& X, float& Y) { ApplyPerspective(s.PerspectiveH, s.P, X, Y); }

inline void CircularFisheyeCorrection(const MappingSetup& s, float& X, float& Y) {
    const bool wider = s.W > s.H;
    const bool cylV = s.Projection == ProjectionKind::CylindricalV;
    if (wider) {
        if (cylV) {
            X = X / s.F * 1.1f;
        } else {
            X = X / s.F * 1.28f;
            if (s.F < 1.3f) Y = Y * 1.18f;
        }
    } else if (cylV) {
        X = X * (s.F < 1.3f ? 0.8f : 0.5f);
        Y = Y / s.F * 1.1f;
    } else {
        if (!(s.F < 1.3f)) X = X * 0.7f;
        Y = Y / s.F * 1.28f;
    }
}

// The Panini angles of the projection step are fixed per render; their
// profile values are worked out once in the setup (AddProjectionAngles).
inline float ProjectionAxisH(const MappingSetup& s, float c, float E) {
    return PaniniAxis(c, E, s.F, s.AxisH.Alpha, s.PaniniH, s.AxisH.Profile);
}

inline float ProjectionAxisV(const MappingSetup& s, float c, float E) {
    return PaniniAxisVGuard(c, PaniniAxis(c, E, s.F, s.AxisV.Alpha, s.PaniniV, s.AxisV.Profile));
}

// The projection step as X = XCol * XRow and Y = YRow * YCol, where the "Col"
// factors depend only on the coordinate x0 and the "Row" factors only on y0.
// Every projection's step has this form, which lets a render work the factors
// out once per column and once per row.
struct ProjectionFactors {
    float XCol = 1.0f, XRow = 1.0f;
    float YRow = 1.0f, YCol = 1.0f;
};

[[gnu::always_inline]] inline ProjectionFactors CylindricalFactors(const MappingSetup& s, float x0, float y0) {
    const float E = s.S * s.HalfLong;
    const float F = s.F;
    ProjectionFactors f;
    if (!s.Portrait) {
        f.XCol = ProjectionAxisH(s, x0, E);
        if (s.Projection == ProjectionKind::CylindricalV) {
            f.XCol = f.XCol * s.Stretch;
            f.YRow = s.Linear ? CenterEdgesV(s, y0, s.HalfHeight) : ProjectionAxisV(s, y0, E) / F;
            f.YCol = FitFactor(s, x0);
        } else {
            f.XRow = FitFactor(s, y0);
            f.YRow = s.Linear ? CenterEdgesV(s, y0, s.HalfHeight) : ProjectionAxisV(s, y0, E) / F;
        }
    } else if (s.Projection == ProjectionKind::CylindricalH) {
        f.XCol = s.Linear ? CenterEdgesH(s, x0, s.HalfWidth) : ProjectionAxisH(s, x0, E);
        f.XRow = FitFactor(s, y0);
        f.YRow = ProjectionAxisV(s, y0, E) * s.Stretch;
    } else {
        f.XCol = s.Linear ? CenterEdgesH(s, x0, s.HalfWidth) : ProjectionAxisH(s, x0, E);
        f.YRow = ProjectionAxisV(s, y0, E);
        f.YCol = FitFactor(s, x0);
    }
    return f;
}

// Steps up to the projection: final rotation, scale, circular-fisheye
// correction, distortion, centre/edges, slim/fat, move and H/V ratio.
[[gnu::always_inline]] inline void MapFinalCorrections(const MappingSetup& s, int x, int y, float& X, float& Y) {
    X = (static_cast<float>(x) - static_cast<float>(s.W - 1) / 2.0f) * s.S;
    Y = (static_cast<float>(y) - static_cast<float>(s.H - 1) / 2.0f) * s.S;

    if (s.RotationFinal != 0) RotatePoint(X, Y, s.CosF, s.SinF);
    if (s.ScaleTotal != 0.0f) {
        const float k = 1.0f - s.ScaleTotal / 100.0f;
        X = X * k;
        Y = Y * k;
    }
    if (s.LensType == kLensTypeCircularFisheye && IsCylindrical(s.Projection)) CircularFisheyeCorrection(s, X, Y);
    if (s.Distance != 0.0f) {
        const float rho = std::sqrt(X * X + Y * Y);
        const float f = TangentFactor(rho, s.HalfWidth, s.DistortionRemap);
        X = X * f;
        Y = Y * f;
    }
    if (s.FiH != 0) X = X * TangentFactor(X, s.HalfWidth, s.CenterEdgesHRemap);
    if (s.FiV != 0) Y = Y * TangentFactor(Y, s.HalfHeight, s.CenterEdgesVRemap);
    if (s.Fat != 0) {
        const float q = static_cast<float>(std::abs(s.Fat)) / 25.0f *
                        (std::sqrt(std::fabs(s.SlimFatRadiusSquared - X * X)) - static_cast<float>(s.H));
        Y = s.Fat < 0 ? Y * ((q + s.HalfHeight) / s.HalfHeight) : Y * ((s.HalfHeight - q) / s.HalfHeight);
    }
    X = X - static_cast<float>(s.ShiftX) * static_cast<float>(s.W) / 80.0f;
    Y = Y - static_cast<float>(s.ShiftY) * static_cast<float>(s.H) / 80.0f;
    if (s.Hv != 0.0f) Y = Y * (1.0f - s.Hv / 100.0f);
}

// Steps after the projection: perspectives, lens curve, initial rotation and
// the change to source pixels. `curveFactor(X, Y)` gives the lens curve's factor
// there: exact, or from a table where the output allows it.
template <typename CurveFactor>
[[gnu::always_inline]] inline SourceOffset MapFromProjectionWith(const MappingSetup& s, float X, float Y,
                                                                 CurveFactor curveFactor) {
    if (s.PerspectiveV.Active) PerspectiveV(s, X, Y);
    if (s.PerspectiveH.Active) PerspectiveH(s, X, Y);

    if (s.Projection == ProjectionKind::NoChange) {
        X = X / s.S;
        Y = Y / s.S;
    } else {
        const float g = curveFactor(X, Y);
        X = X * g;
        Y = Y * g;
    }

    if (s.RotationInitial != 0) RotatePoint(X, Y, s.CosI, s.SinI);
    return {X * s.Sx, Y * s.Sy};
}

[[gnu::always_inline]] inline SourceOffset MapFromProjection(const MappingSetup& s, float X, float Y) {
    return MapFromProjectionWith(
        s, X, Y, [&s](float x, float y) __attribute__((always_inline)) {
            const float r = std::sqrt(x * x + y * y) * s.F / s.R0;
            return r > 0.0f ? static_cast<float>(CurveForward(*s.Lens, r) / r) : 1.0f;
        });
}

[[gnu::always_inline]] inline SourceOffset MapPixel(const MappingSetup& s, int x, int y) {
    float X, Y;
    MapFinalCorrections(s, x, y, X, Y);
    if (IsCylindrical(s.Projection)) {
        const ProjectionFactors f = CylindricalFactors(s, X, Y);
        X = f.XCol * f.XRow;
        Y = f.YRow * f.YCol;
    }
    return MapFromProjection(s, X, Y);
}

}  // namespace kelvaro
