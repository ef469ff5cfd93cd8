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

// However little is covered, the middle fifth of the output is kept.
CropRect MiddleFifth(int W, int H) {
    return {static_cast<int>(std::lround(0.4 * W)), static_cast<int>(std::lround(0.4 * H)),
            static_cast<int>(std::lround(0.6 * W)), static_cast<int>(std::lround(0.6 * H))};
}

// The points both rules look at: a grid of at most kGridLongSide lines along the long side.
struct SearchGrid {
    int Step;
    std::vector<int> Columns;
    std::vector<int> Rows;
};

SearchGrid GridOver(int W, int H) {
    const int step = std::max(1, (std::max(W, H) + kGridLongSide - 1) / kGridLongSide);
    return {step, GridLines(W, step), GridLines(H, step)};
}

// Narrowed about its centre to width / height = aspect; a side is never made shorter than `least`.
void TrimToAspect(CropRect& c, double aspect, int least) {
    const int width = c.Right - c.Left, height = c.Bottom - c.Top;
    if (width > height * aspect) {
        const int kept = std::max(least, static_cast<int>(std::lround(height * aspect)));
        c.Left += (width - kept) / 2;
        c.Right = c.Left + kept;
    } else {
        const int kept = std::max(least, static_cast<int>(std::lround(width / aspect)));
        c.Top += (height - kept) / 2;
        c.Bottom = c.Top + kept;
    }
}

// Cells of a grid of covered points, with sums of the uncovered ones over every
// rectangle from the top left corner, so that any block is checked in four reads.
class CoverGrid {
public:
    CoverGrid(const PixelMapper& map, const PassGeometry& g, const std::vector<int>& columns,
              const std::vector<int>& rows)
        : Width(static_cast<int>(columns.size())),
          Height(static_cast<int>(rows.size())),
          Uncovered(static_cast<std::size_t>(Width + 1) * (Height + 1), 0) {
        for (int j = 0; j < Height; ++j)
            for (int i = 0; i < Width; ++i)
                Uncovered[Index(i + 1, j + 1)] = (EdgesPast(g, map(columns[i], rows[j])) != 0 ? 1 : 0) +
                                                 Uncovered[Index(i, j + 1)] + Uncovered[Index(i + 1, j)] -
                                                 Uncovered[Index(i, j)];
    }

    int Columns() const { return Width; }
    int Rows() const { return Height; }
    bool Covered(int i, int j) const { return UncoveredIn(i, j, 1, 1) == 0; }
    // Cells [i, i + w) x [j, j + h).
    int UncoveredIn(int i, int j, int w, int h) const {
        return Uncovered[Index(i + w, j + h)] - Uncovered[Index(i, j + h)] - Uncovered[Index(i + w, j)] +
               Uncovered[Index(i, j)];
    }

private:
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(j) * (Width + 1) + i; }
    int Width, Height;
    std::vector<int> Uncovered;
};

struct CellBlock {
    int Column = 0, Row = 0, Width = 0, Height = 0;  // in cells
};

// The covered block of w x h cells nearest the grid's centre; none has Width 0.
CellBlock NearestCentre(const CoverGrid& grid, int w, int h) {
    CellBlock best;
    double bestDistance = 0;
    for (int j = 0; j + h <= grid.Rows(); ++j)
        for (int i = 0; i + w <= grid.Columns(); ++i) {
            if (grid.UncoveredIn(i, j, w, h) != 0) continue;
            const double dx = i + w / 2.0 - grid.Columns() / 2.0, dy = j + h / 2.0 - grid.Rows() / 2.0;
            const double distance = dx * dx + dy * dy;
            if (best.Width == 0 || distance < bestDistance) {
                best = {i, j, w, h};
                bestDistance = distance;
            }
        }
    return best;
}

// Of the given proportions (in cells, which are square): the tallest block that fits,
// found by halving, since every smaller block of a fitting one fits too.
CellBlock LargestBlockOfAspect(const CoverGrid& grid, double aspect) {
    const auto widthFor = [&](int h) { return std::max(1, static_cast<int>(std::lround(h * aspect))); };
    const auto fits = [&](int h) {
        return widthFor(h) <= grid.Columns() && NearestCentre(grid, widthFor(h), h).Width > 0;
    };
    int low = 0, high = grid.Rows();
    while (low < high) {
        const int h = (low + high + 1) / 2;
        if (fits(h))
            low = h;
        else
            high = h - 1;
    }
    return low == 0 ? CellBlock{} : NearestCentre(grid, widthFor(low), low);
}

// Of any proportions: the largest area, by the bars of covered cells above each row.
CellBlock LargestBlock(const CoverGrid& grid) {
    CellBlock best;
    std::vector<int> above(static_cast<std::size_t>(grid.Columns()), 0);
    std::vector<int> stack;
    for (int j = 0; j < grid.Rows(); ++j) {
        for (int i = 0; i < grid.Columns(); ++i) above[i] = grid.Covered(i, j) ? above[i] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= grid.Columns(); ++i) {
            const int height = i < grid.Columns() ? above[i] : 0;
            while (!stack.empty() && above[stack.back()] >= height) {
                const int barHeight = above[stack.back()];
                stack.pop_back();
                const int first = stack.empty() ? 0 : stack.back() + 1;
                if ((i - first) * barHeight > best.Width * best.Height)
                    best = {first, j - barHeight + 1, i - first, barHeight};
            }
            stack.push_back(i);
        }
    }
    return best;
}

}  // namespace

CropRect FinishAutomaticCrop(int left, int top, int right, int bottom, int W, int H, bool keepProportions) {
    const CropRect middle = MiddleFifth(W, H);
    CropRect c;
    c.Left = std::min(left + 1, middle.Left);
    c.Right = std::max(right, middle.Right);
    c.Top = std::min(top + 1, middle.Top);
    c.Bottom = std::max(bottom, middle.Bottom);
    if (keepProportions) TrimToAspect(c, static_cast<double>(W) / H, 0);
    return c;
}

CropRect AutomaticCropArea(const PixelMapper& map, const PassGeometry& g, bool keepProportions) {
    const int W = map.Setup.W, H = map.Setup.H;
    if (W <= 0 || H <= 0) return {0, 0, std::max(W, 0), std::max(H, 0)};
    const SearchGrid grid = GridOver(W, H);
    CoverWalk walk(map, g);
    walk.WalkGrid(grid.Columns, grid.Rows);
    walk.Refine(grid.Columns, grid.Rows);
    walk.Tighten(MiddleFifth(W, H));
    const Bounds& b = walk.Result();

    return FinishAutomaticCrop(b.Left, b.Top, b.Right, b.Bottom, W, H, keepProportions);
}

CropRect LargestCoveredRectangle(const PixelMapper& map, const PassGeometry& g, double aspect) {
    const int W = map.Setup.W, H = map.Setup.H;
    if (W <= 0 || H <= 0) return {0, 0, std::max(W, 0), std::max(H, 0)};
    const CropRect middle = MiddleFifth(W, H);
    const auto [step, columns, rows] = GridOver(W, H);
    const CoverGrid grid(map, g, columns, rows);
    const CellBlock block = aspect > 0 ? LargestBlockOfAspect(grid, aspect) : LargestBlock(grid);
    if (block.Width == 0) return middle;
    // From the block's outer grid points, which are covered, to the pixels they span.
    CropRect c{columns[block.Column], rows[block.Row], columns[block.Column + block.Width - 1] + 1,
               rows[block.Row + block.Height - 1] + 1};
    const auto uncovered = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (EdgesPast(g, map(x, y)) != 0) return true;
        return false;
    };
    // A thin uncovered tip between two covered grid points moves the side that holds it.
    for (bool moved = true; moved && c.Right - c.Left > 1 && c.Bottom - c.Top > 1;) {
        moved = false;
        if (uncovered(c.Left, c.Top, c.Right, c.Top + 1)) ++c.Top, moved = true;
        if (uncovered(c.Left, c.Bottom - 1, c.Right, c.Bottom)) --c.Bottom, moved = true;
        if (uncovered(c.Left, c.Top, c.Left + 1, c.Bottom)) ++c.Left, moved = true;
        if (uncovered(c.Right - 1, c.Top, c.Right, c.Bottom)) --c.Right, moved = true;
    }
    // The grid's block may stop up to a step short of a side the covered area reaches.
    for (int grown = 0, moved = 1; moved && grown < 2 * step; ++grown) {
        moved = 0;
        if (c.Left > 0 && !uncovered(c.Left - 1, c.Top, c.Left, c.Bottom)) --c.Left, ++moved;
        if (c.Right < W && !uncovered(c.Right, c.Top, c.Right + 1, c.Bottom)) ++c.Right, ++moved;
        if (c.Top > 0 && !uncovered(c.Left, c.Top - 1, c.Right, c.Top)) --c.Top, ++moved;
        if (c.Bottom < H && !uncovered(c.Left, c.Bottom, c.Right, c.Bottom + 1)) ++c.Bottom, ++moved;
    }
    // Back to the proportions asked for, about the centre, after the sides moved.
    if (aspect > 0) TrimToAspect(c, aspect, 1);
    return c;
}

CropRect FullSizeAutomaticCrop(const PreparedLens& lens, const Corrections& values, int photoWidth, int photoHeight) {
    if (photoWidth <= 0 || photoHeight <= 0) return {};
    const PassMapping pass(lens, values, FullSizeRenderSize(photoWidth, photoHeight), false);
    if (values.CropInside)
        return LargestCoveredRectangle(pass.Mapper(), pass.Photo(),
                                       values.KeepProportions ? static_cast<double>(photoWidth) / photoHeight : 0.0);
    return AutomaticCropArea(pass.Mapper(), pass.Photo(), values.KeepProportions);
}

}  // namespace kelvaro
