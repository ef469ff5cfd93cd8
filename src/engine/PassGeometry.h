#pragma once
// What every pixel pass needs besides the mapping constants: where the photo
// lies around the mapped offsets, and the choice between the per-column and
// per-row tables and the pixel-by-pixel mapping.

#include <cmath>

#include "engine/MapPixel.h"
#include "engine/SeparableMapping.h"

namespace kelvaro {

struct PassGeometry {
    float HalfSourceWidth = 0, HalfSourceHeight = 0;
    int SourceWidth = 0, SourceHeight = 0;

    bool Covered(const SourceOffset& p) const {
        return std::fabs(p.Xs) <= HalfSourceWidth && std::fabs(p.Ys) <= HalfSourceHeight;
    }
    float Column(const SourceOffset& p) const { return HalfSourceWidth - 1.0f + p.Xs; }
    float Row(const SourceOffset& p) const { return HalfSourceHeight - 1.0f + p.Ys; }
};

// Maps through the per-column and per-row tables when they apply, else pixel by pixel.
struct PixelMapper {
    const MappingSetup& Setup;
    const SeparableMapping* Separable;

    [[gnu::always_inline]] SourceOffset operator()(int x, int y) const {
        return Separable ? Separable->Map(Setup, x, y) : MapPixel(Setup, x, y);
    }

    // The point after the projection step, before perspectives and the lens curve.
    [[gnu::always_inline]] void Projected(int x, int y, float& X, float& Y) const {
        if (Separable) {
            Separable->Projected(x, y, X, Y);
            return;
        }
        MapFinalCorrections(Setup, x, y, X, Y);
        if (IsCylindrical(Setup.Projection)) {
            const ProjectionFactors f = CylindricalFactors(Setup, X, Y);
            X = f.XCol * f.XRow;
            Y = f.YRow * f.YCol;
        }
    }
};

}  // namespace kelvaro
