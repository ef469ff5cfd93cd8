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
    return PaniniAxis(c, R, s.F, alpha, s.paniniH, PaniniProfile(s.paniniH, alpha));
}

// The vertical mapping never flips a coordinate to the other side of the centre.
inline float PaniniAxisVGuard(float c, float result) {
    if ((c >= 0.0f && result < 0.0f) || (c < 0.0f && result > 0.0f)) return c;
    return result;
}

inline float PaniniAxisV(const MappingSetup& s, float c, float R, float alpha) {
    return PaniniAxisVGuard(c, PaniniAxis(c, R, s.F, alpha, s.paniniV, PaniniProfile(s.paniniV, alpha)));
}

// Keeps 0 and +-h fixed and changes the centre's magnification by 1 / (1 + k).
inline float CenterEdges(float c, float h, int value) {
    if (value == 0) return c;
    const float k = value > 0 ? static_cast<float>(value / 20.0) : static_cast<float>(value / 60.0);
    return c * (1.0f + k * std::fabs(c) / h) / (1.0f + k);
}

inline float CenterEdgesH(const MappingSetup& s, float c, float h) { return CenterEdges(c, h, s.ceH); }
inline float CenterEdgesV(const MappingSetup& s, float c, float h) { return CenterEdges(c, h, s.ceV); }

// Factor of the tangent remap; exactly 1 at |c| = h whatever the value.
inline float TangentFactor(float c, float h, const TangentRemap& remap) {
    const float t = std::fabs(c) < 0.2f ? 0.2f : c;
    const float a = std::atan(t / h);
    const float b = remap.gain * a;
    return std::tan(b) * h / remap.normaliser / t;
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
    if (!s.fitCorners) return s.fitTable[0];
    long n = std::lrint(std::fabs(4.0f * c));
    // lrint gives a negative number for a NaN or a value past a long's range.
    if (n > s.fitTableLast || n < 0) n = s.fitTableLast;
    return s.fitTable[n];
}

// A perspective step: `along` runs in the tilt's direction, `across` is
// narrowed or widened with the distance along it.
inline void ApplyPerspective(const PerspectiveStep& p, float P, float& along, float& across) {
    const float a = std::atan((p.k * along + p.o) / P);
    const float b = p.angle - a;
    const float moved = p.T - std::tan(b) * P;
    across = std::cos(a) * across / std::cos(b);
    along = moved;
}

inline void PerspectiveV(const MappingSetup& s, float& X, float& Y) { ApplyPerspective(s.perspectiveV, s.P, Y, X); }
inline void PerspectiveH(const MappingSetup& s, float& X, float& Y) { ApplyPerspective(s.perspectiveH, s.P, X, Y); }

inline void CircularFisheyeCorrection(const MappingSetup& s, float& X, float& Y) {
    const bool wider = s.W > s.H;
    const bool cylV = s.projection == ProjectionKind::CylindricalV;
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
    return PaniniAxis(c, E, s.F, s.axisH.alpha, s.paniniH, s.axisH.profile);
}

inline float ProjectionAxisV(const MappingSetup& s, float c, float E) {
    return PaniniAxisVGuard(c, PaniniAxis(c, E, s.F, s.axisV.alpha, s.paniniV, s.axisV.profile));
}

// The projection step as X = xCol * xRow and Y = yRow * yCol, where the "Col"
// factors depend only on the coordinate x0 and the "Row" factors only on y0.
// Every projection's step has this form, which lets a render work the factors
// out once per column and once per row.
struct ProjectionFactors {
    float xCol = 1.0f, xRow = 1.0f;
    float yRow = 1.0f, yCol = 1.0f;
};

[[gnu::always_inline]] inline ProjectionFactors CylindricalFactors(const MappingSetup& s, float x0, float y0) {
    const float E = s.S * s.halfLong;
    const float F = s.F;
    ProjectionFactors f;
    if (!s.portrait) {
        f.xCol = ProjectionAxisH(s, x0, E);
        if (s.projection == ProjectionKind::CylindricalV) {
            f.xCol = f.xCol * s.stretch;
            f.yRow = s.linear ? CenterEdgesV(s, y0, s.halfH) : ProjectionAxisV(s, y0, E) / F;
            f.yCol = FitFactor(s, x0);
        } else {
            f.xRow = FitFactor(s, y0);
            f.yRow = s.linear ? CenterEdgesV(s, y0, s.halfH) : ProjectionAxisV(s, y0, E) / F;
        }
    } else if (s.projection == ProjectionKind::CylindricalH) {
        f.xCol = s.linear ? CenterEdgesH(s, x0, s.halfW) : ProjectionAxisH(s, x0, E);
        f.xRow = FitFactor(s, y0);
        f.yRow = ProjectionAxisV(s, y0, E) * s.stretch;
    } else {
        f.xCol = s.linear ? CenterEdgesH(s, x0, s.halfW) : ProjectionAxisH(s, x0, E);
        f.yRow = ProjectionAxisV(s, y0, E);
        f.yCol = FitFactor(s, x0);
    }
    return f;
}

// Steps up to the projection: final rotation, scale, circular-fisheye
// correction, distortion, centre/edges, slim/fat, move and H/V ratio.
[[gnu::always_inline]] inline void MapFinalCorrections(const MappingSetup& s, int x, int y, float& X, float& Y) {
    X = (static_cast<float>(x) - static_cast<float>(s.W - 1) / 2.0f) * s.S;
    Y = (static_cast<float>(y) - static_cast<float>(s.H - 1) / 2.0f) * s.S;

    if (s.rotationFinal != 0) RotatePoint(X, Y, s.cosF, s.sinF);
    if (s.scaleTotal != 0.0f) {
        const float k = 1.0f - s.scaleTotal / 100.0f;
        X = X * k;
        Y = Y * k;
    }
    if (s.lensType == kLensTypeCircularFisheye && IsCylindrical(s.projection)) CircularFisheyeCorrection(s, X, Y);
    if (s.dist != 0.0f) {
        const float rho = std::sqrt(X * X + Y * Y);
        const float f = TangentFactor(rho, s.halfW, s.distortionRemap);
        X = X * f;
        Y = Y * f;
    }
    if (s.fiH != 0) X = X * TangentFactor(X, s.halfW, s.centerEdgesHRemap);
    if (s.fiV != 0) Y = Y * TangentFactor(Y, s.halfH, s.centerEdgesVRemap);
    if (s.fat != 0) {
        const float q = static_cast<float>(std::abs(s.fat)) / 25.0f *
                        (std::sqrt(std::fabs(s.slimFatRadiusSquared - X * X)) - static_cast<float>(s.H));
        Y = s.fat < 0 ? Y * ((q + s.halfH) / s.halfH) : Y * ((s.halfH - q) / s.halfH);
    }
    X = X - static_cast<float>(s.shiftX) * static_cast<float>(s.W) / 80.0f;
    Y = Y - static_cast<float>(s.shiftY) * static_cast<float>(s.H) / 80.0f;
    if (s.hv != 0.0f) Y = Y * (1.0f - s.hv / 100.0f);
}

// Steps after the projection: perspectives, lens curve, initial rotation and
// the change to source pixels. `curveFactor(X, Y)` gives the lens curve's factor
// there: exact, or from a table where the output allows it.
template <typename CurveFactor>
[[gnu::always_inline]] inline SourceOffset MapFromProjectionWith(const MappingSetup& s, float X, float Y,
                                                                 CurveFactor curveFactor) {
    if (s.perspectiveV.active) PerspectiveV(s, X, Y);
    if (s.perspectiveH.active) PerspectiveH(s, X, Y);

    if (s.projection == ProjectionKind::NoChange) {
        X = X / s.S;
        Y = Y / s.S;
    } else {
        const float g = curveFactor(X, Y);
        X = X * g;
        Y = Y * g;
    }

    if (s.rotationInitial != 0) RotatePoint(X, Y, s.cosI, s.sinI);
    return {X * s.sx, Y * s.sy};
}

[[gnu::always_inline]] inline SourceOffset MapFromProjection(const MappingSetup& s, float X, float Y) {
    return MapFromProjectionWith(
        s, X, Y, [&s](float x, float y) __attribute__((always_inline)) {
            const float r = std::sqrt(x * x + y * y) * s.F / s.R0;
            return r > 0.0f ? static_cast<float>(CurveForward(*s.lens, r) / r) : 1.0f;
        });
}

[[gnu::always_inline]] inline SourceOffset MapPixel(const MappingSetup& s, int x, int y) {
    float X, Y;
    MapFinalCorrections(s, x, y, X, Y);
    if (IsCylindrical(s.projection)) {
        const ProjectionFactors f = CylindricalFactors(s, X, Y);
        X = f.xCol * f.xRow;
        Y = f.yRow * f.yCol;
    }
    return MapFromProjection(s, X, Y);
}

}  // namespace kelvaro
