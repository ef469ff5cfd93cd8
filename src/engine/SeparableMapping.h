#pragma once
// When no final rotation, distortion or slim/fat ties the two coordinates
// together, everything up to and including the projection step splits into a
// part that depends only on the column and a part that depends only on the
// row. Working those parts out once per column and row, instead of once per
// pixel, gives exactly MapPixel's result at a fraction of its cost.

#include <vector>

#include "engine/MapPixel.h"

namespace kelvaro {

class SeparableMapping {
public:
    static bool Applies(const MappingSetup& s) { return s.rotationFinal == 0 && s.dist == 0.0f && s.fat == 0; }

    // Sized once per render; nothing is allocated while pixels are mapped.
    void Build(const MappingSetup& s) {
        xCol_.resize(s.W);
        yCol_.resize(s.W);
        xRow_.resize(s.H);
        yRow_.resize(s.H);
        float X, Y;
        MapFinalCorrections(s, 0, 0, X, Y);
        const float firstRowY = Y;
        const float firstColumnX = X;
        for (int x = 0; x < s.W; ++x) {
            MapFinalCorrections(s, x, 0, X, Y);
            const ProjectionFactors f = Factors(s, X, firstRowY);
            xCol_[x] = f.xCol;
            yCol_[x] = f.yCol;
        }
        for (int y = 0; y < s.H; ++y) {
            MapFinalCorrections(s, 0, y, X, Y);
            const ProjectionFactors f = Factors(s, firstColumnX, Y);
            xRow_[y] = f.xRow;
            yRow_[y] = f.yRow;
        }
    }

    [[gnu::always_inline]] SourceOffset Map(const MappingSetup& s, int x, int y) const {
        return MapFromProjection(s, xCol_[x] * xRow_[y], yRow_[y] * yCol_[x]);
    }

    [[gnu::always_inline]] void Projected(int x, int y, float& X, float& Y) const {
        X = xCol_[x] * xRow_[y];
        Y = yRow_[y] * yCol_[x];
    }

    // The tables themselves, for mapping several columns of a row at once.
    const float* ColumnX() const { return xCol_.data(); }
    const float* ColumnY() const { return yCol_.data(); }
    const float* RowX() const { return xRow_.data(); }
    const float* RowY() const { return yRow_.data(); }

private:
    static ProjectionFactors Factors(const MappingSetup& s, float x0, float y0) {
        if (IsCylindrical(s.projection)) return CylindricalFactors(s, x0, y0);
        ProjectionFactors f;
        f.xCol = x0;
        f.yRow = y0;
        return f;
    }

    std::vector<float> xCol_, yCol_, xRow_, yRow_;
};

}  // namespace kelvaro
