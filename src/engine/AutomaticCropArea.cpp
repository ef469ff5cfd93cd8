#include "engine/AutomaticCropArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/PassMapping.h"

namespace kelvaro {

namespace {

// The grid the walk visits has about this many points on the photo's long side.
constexpr int kGridLongSide = 512;
// The previews' margin: 10 pixels of a picture 1024 pixels long.
constexpr double kMarginPer1024 = 10.0;

enum Edge : std::uint8_t { kPastRight = 1, kPastLeft = 2, kPastBottom = 4, kPastTop = 8 };

// The sides of the photo a mapped pixel falls past; 0 when the photo covers it.
std::uint8_t EdgesPast(const PassGeometry& g, const SourceOffset& p) {
    if (g.Covered(p)) return 0;
    std::uint8_t e = 0;
    if (p.Xs + g.HalfSourceWidth >= static_cast<float>(g.SourceWidth)) e |= kPastRight;
    if (p.Xs + g.HalfSourceWidth <= 0.0f) e |= kPastLeft;
    if (p.Ys + g.HalfSourceHeight >= static_cast<float>(g.SourceHeight)) e |= kPastBottom;
    if (p.Ys + g.HalfSourceHeight <= 0.0f) e |= kPastTop;
    return e;
}

// Each bound is the last uncovered column or row on its side; -1 and W (H) while none is.
struct Bounds {
    int Left = -1, Top = -1, Right = 0, Bottom = 0;
};

class CoverWalk {
public:
    CoverWalk(const PixelMapper& map, const PassGeometry& g)
        : Map(map), Geometry(g), Width(map.Setup.W), Height(map.Setup.H) {
        Margin = kMarginPer1024 * std::max(Width, Height) / 1024.0;
        Kept.Right = Width;
        Kept.Bottom = Height;
    }

    std::uint8_t At(int x, int y) const { return EdgesPast(Geometry, Map(x, y)); }

    bool RowInside(int y) const { return Kept.Top + Margin < y && y < Kept.Bottom - Margin; }
    bool ColumnInside(int x) const { return Kept.Left + Margin < x && x < Kept.Right - Margin; }

    // The order of the four tests is part of the rule: each sees the bounds as the
    // previous ones left them.
    void Visit(std::uint8_t edges, int x, int y) {
        if ((edges & kPastRight) && x < Kept.Right && RowInside(y)) Kept.Right = x;
        if ((edges & kPastLeft) && x > Kept.Left && RowInside(y)) Kept.Left = x;
        if ((edges & kPastBottom) && y < Kept.Bottom && ColumnInside(x)) Kept.Bottom = y;
        if ((edges & kPastTop) && y > Kept.Top && ColumnInside(x)) Kept.Top = y;
    }

    // Column by column, walking up each column.
    void WalkGrid(const std::vector<int>& columns, const std::vector<int>& rows) {
        for (const int x : columns)
            for (auto y = rows.rbegin(); y != rows.rend(); ++y)
                if (const std::uint8_t edges = At(x, *y); edges != 0) Visit(edges, x, *y);
    }

    bool ColumnHas(int x, std::uint8_t edge) const {
        for (int y = 0; y < Height; ++y)
            if (RowInside(y) && (At(x, y) & edge)) return true;
        return false;
    }

    bool RowHas(int y, std::uint8_t edge) const {
        for (int x = 0; x < Width; ++x)
            if (ColumnInside(x) && (At(x, y) & edge)) return true;
        return false;
    }

    // Each bound stopped on a grid line (or none); the full-size pixels between it and the
    // next grid line inwards (or the photo's edge) may hold uncovered pixels the grid
    // stepped over.
    void Refine(const std::vector<int>& columns, const std::vector<int>& rows) {
        const auto after = [](const std::vector<int>& lines, int at) {
            const auto next = std::upper_bound(lines.begin(), lines.end(), at);
            return next == lines.end() ? at : *next;
        };
        const auto before = [](const std::vector<int>& lines, int at) {
            const auto next = std::lower_bound(lines.begin(), lines.end(), at);
            return next == lines.begin() ? at : *(next - 1);
        };
        const auto secondLine = [](const std::vector<int>& lines) { return lines.size() > 1 ? lines[1] : lines[0]; };
        const auto lastButOne = [](const std::vector<int>& lines) {
            return lines.size() > 1 ? lines[lines.size() - 2] : lines.back();
        };
        const int leftFrom = Kept.Left < 0 ? secondLine(columns) : after(columns, Kept.Left);
        for (int x = leftFrom - 1; x > Kept.Left; --x)
            if (ColumnHas(x, kPastLeft)) {
                Kept.Left = x;
                break;
            }
        const int rightFrom = Kept.Right >= Width ? lastButOne(columns) : before(columns, Kept.Right);
        for (int x = rightFrom + 1; x < Kept.Right; ++x)
            if (ColumnHas(x, kPastRight)) {
                Kept.Right = x;
                break;
            }
        const int topFrom = Kept.Top < 0 ? secondLine(rows) : after(rows, Kept.Top);
        for (int y = topFrom - 1; y > Kept.Top; --y)
            if (RowHas(y, kPastTop)) {
                Kept.Top = y;
                break;
            }
        const int bottomFrom = Kept.Bottom >= Height ? lastButOne(rows) : before(rows, Kept.Bottom);
        for (int y = bottomFrom + 1; y < Kept.Bottom; ++y)
            if (RowHas(y, kPastBottom)) {
                Kept.Bottom = y;
                break;
            }
    }

    // The first column and row inside each bound hold no pixel past that side between the
    // other bounds: a thin uncovered tip the grid stepped over moves the bound on. The
    // middle fifth is never entered (`keep` holds its edges).
    void Tighten(const CropRect& keep) {
        while (Kept.Left + 1 < keep.Left && ColumnHas(Kept.Left + 1, kPastLeft)) ++Kept.Left;
        while (Kept.Right - 1 >= keep.Right && ColumnHas(Kept.Right - 1, kPastRight)) --Kept.Right;
        while (Kept.Top + 1 < keep.Top && RowHas(Kept.Top + 1, kPastTop)) ++Kept.Top;
        while (Kept.Bottom - 1 >= keep.Bottom && RowHas(Kept.Bottom - 1, kPastBottom)) --Kept.Bottom;
    }

    const Bounds& Result() const { return Kept; }

private:
    const PixelMapper& Map;
    const PassGeometry& Geometry;
    int Width, Height;
    double Margin = 0.0;
    Bounds Kept;
};

// Every step-th line and the last one.
std::vector<int> GridLines(int size, int step) {
    std::vector<int> lines;
    for (int at = 0; at < size; at += step) lines.push_back(at);
    if (lines.back() != size - 1) lines.push_back(size - 1);
    return lines;
}

}  // namespace

CropRect FinishAutomaticCrop(int left, int top, int right, int bottom, int W, int H, bool keepProportions) {
    CropRect c;
    c.Left = std::min(left + 1, static_cast<int>(std::lround(0.4 * W)));
    c.Right = std::max(right, static_cast<int>(std::lround(0.6 * W)));
    c.Top = std::min(top + 1, static_cast<int>(std::lround(0.4 * H)));
    c.Bottom = std::max(bottom, static_cast<int>(std::lround(0.6 * H)));
    if (keepProportions) {
        const double aspect = static_cast<double>(W) / H;
        const int width = c.Right - c.Left, height = c.Bottom - c.Top;
        if (width > height * aspect) {
            const int kept = static_cast<int>(std::lround(height * aspect));
            c.Left += (width - kept) / 2;
            c.Right = c.Left + kept;
        } else {
            const int kept = static_cast<int>(std::lround(width / aspect));
            c.Top += (height - kept) / 2;
            c.Bottom = c.Top + kept;
        }
    }
    return c;
}

CropRect AutomaticCropArea(const PixelMapper& map, const PassGeometry& g, bool keepProportions) {
    const int W = map.Setup.W, H = map.Setup.H;
    if (W <= 0 || H <= 0) return {0, 0, std::max(W, 0), std::max(H, 0)};
    const int step = std::max(1, (std::max(W, H) + kGridLongSide - 1) / kGridLongSide);
    const std::vector<int> columns = GridLines(W, step);
    const std::vector<int> rows = GridLines(H, step);
    // However little is covered, the middle fifth is kept.
    const CropRect middle{static_cast<int>(std::lround(0.4 * W)), static_cast<int>(std::lround(0.4 * H)),
                          static_cast<int>(std::lround(0.6 * W)), static_cast<int>(std::lround(0.6 * H))};
    CoverWalk walk(map, g);
    walk.WalkGrid(columns, rows);
    walk.Refine(columns, rows);
    walk.Tighten(middle);
    const Bounds& b = walk.Result();

    return FinishAutomaticCrop(b.Left, b.Top, b.Right, b.Bottom, W, H, keepProportions);
}

CropRect FullSizeAutomaticCrop(const PreparedLens& lens, const Corrections& values, int photoWidth, int photoHeight) {
    if (photoWidth <= 0 || photoHeight <= 0) return {};
    const PassMapping pass(lens, values, FullSizeRenderSize(photoWidth, photoHeight), false);
    return AutomaticCropArea(pass.Mapper(), pass.Photo(), values.KeepProportions);
}

}  // namespace kelvaro
