#pragma once
// What every pixel pass needs besides the mapping constants: where the photo
// lies around the mapped offsets, and the choice between the per-column and
// per-row tables and the pixel-by-pixel mapping.

#include <cmath>

#include "engine/MapPixel.h"
#include "engine/SeparableMapping.h"

namespace kelvaro {

struct PassGeometry {
    float halfSrcW = 0, halfSrcH = 0;
    int srcW = 0, srcH = 0;

    bool Covered(const SourceOffset& p) const { return std::fabs(p.Xs) <= halfSrcW && std::fabs(p.Ys) <= halfSrcH; }
    float Column(const SourceOffset& p) const { return halfSrcW - 1.0f + p.Xs; }
    float Row(const SourceOffset& p) const { return halfSrcH - 1.0f + p.Ys; }
};

// Maps through the per-column and per-row tables when they apply, else pixel by pixel.
struct PixelMapper {
    const MappingSetup& setup;
    const SeparableMapping* separable;

    [[gnu::always_inline]] SourceOffset operator()(int x, int y) const {
        return separable ? separable->Map(setup, x, y) : MapPixel(setup, x, y);
    }

    // The point after the projection step, before perspectives and the lens curve.
    [[gnu::always_inline]] void Projected(int x, int y, float& X, float& Y) const {
        if (separable) {
            separable->Projected(x, y, X, Y);
            return;
        }
        MapFinalCorrections(setup, x, y, X, Y);
        if (IsCylindrical(setup.projection)) {
            const ProjectionFactors f = CylindricalFactors(setup, X, Y);
            X = f.xCol * f.xRow;
            Y = f.yRow * f.yCol;
        }
    }
};

}  // namespace kelvaro
