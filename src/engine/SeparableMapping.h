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
    static bool Applies(const MappingSetup& s) { return s.RotationFinal == 0 && s.Distance == 0.0f && s.Fat == 0; }

    // Sized once per render; nothing is allocated while pixels are mapped.
    void Build(const MappingSetup& s) {
        XCol.resize(s.W);
        YCol.resize(s.W);
        XRow.resize(s.H);
        YRow.resize(s.H);
        float X, Y;
        MapFinalCorrections(s, 0, 0, X, Y);
        const float firstRowY = Y;
        const float firstColumnX = X;
        for (int x = 0; x < s.W; ++x) {
            MapFinalCorrections(s, x, 0, X, Y);
            const ProjectionFactors f = Factors(s, X, firstRowY);
            XCol[x] = f.XCol;
            YCol[x] = f.YCol;
        }
        for (int y = 0; y < s.H; ++y) {
            MapFinalCorrections(s, 0, y, X, Y);
            const ProjectionFactors f = Factors(s, firstColumnX, Y);
            XRow[y] = f.XRow;
            YRow[y] = f.YRow;
        }
    }

    [[gnu::always_inline]] SourceOffset Map(const MappingSetup& s, int x, int y) const {
        return MapFromProjection(s, XCol[x] * XRow[y], YRow[y] * YCol[x]);
    }

    [[gnu::always_inline]] void Projected(int x, int y, float& X, float& Y) const {
        X = XCol[x] * XRow[y];
        Y = YRow[y] * YCol[x];
    }

    // The tables themselves, for mapping several columns of a row at once.
    const float* ColumnX() const { return XCol.data(); }
    const float* ColumnY() const { return YCol.data(); }
    const float* RowX() const { return XRow.data(); }
    const float* RowY() const { return YRow.data(); }

private:
    static ProjectionFactors Factors(const MappingSetup& s, float x0, float y0) {
        if (IsCylindrical(s.Projection)) return CylindricalFactors(s, x0, y0);
        ProjectionFactors f;
        f.XCol = x0;
        f.YRow = y0;
        return f;
    }

    std::vector<float> XCol, YCol, XRow, YRow;
};

}  // namespace kelvaro
