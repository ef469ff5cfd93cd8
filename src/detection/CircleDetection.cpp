#include "detection/CircleDetection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvaro {

namespace {

constexpr int kGridLongSide = 256;
constexpr int kCellSamples = 4;     // a cell's mean from 4 x 4 points over it
constexpr int kBlackSurround = 40;  // of 255: JPG black with its noise stays below
constexpr int kWhiteSurround = 215;
constexpr int kCornerAgreement = 20;
constexpr int kPictureContrast = 25;  // a picture cell differs this much from the surround
constexpr int kSectors = 32;
constexpr int kTrials = 150;  // with half the points on the circle, all miss it once in 10^8

struct Point {
    double X;
    double Y;
};

struct Circle {
    double X = 0.0;
    double Y = 0.0;
    double R = 0.0;
};

int Brightness(const ImageBuffer& image, int x, int y) {
    const std::uint8_t* p = image.Pixel(x, y);
    switch (image.BytesPerPixel) {
    case 1: return p[0];
    case 6: return (2 * p[1] + 5 * p[3] + p[5]) / 8;   // high bytes of 16-bit red, green, blue
    default: return (p[0] + 5 * p[1] + 2 * p[2]) / 8;  // blue, green, red
    }
}

bool CircleThrough(const Point& a, const Point& b, const Point& c, Circle& circle) {
    const double d = 2.0 * (a.X * (b.Y - c.Y) + b.X * (c.Y - a.Y) + c.X * (a.Y - b.Y));
    if (std::fabs(d) < 1e-9) return false;
    const double a2 = a.X * a.X + a.Y * a.Y;
    const double b2 = b.X * b.X + b.Y * b.Y;
    const double c2 = c.X * c.X + c.Y * c.Y;
    circle.X = (a2 * (b.Y - c.Y) + b2 * (c.Y - a.Y) + c2 * (a.Y - b.Y)) / d;
    circle.Y = (a2 * (c.X - b.X) + b2 * (a.X - c.X) + c2 * (b.X - a.X)) / d;
    circle.R = std::hypot(a.X - circle.X, a.Y - circle.Y);
    return true;
}

double Tolerance(const Circle& c) { return std::max(1.0, 0.02 * c.R); }

// Least squares over the points near the circle (x^2 + y^2 + Dx + Ey + F = 0).
Circle Refine(const std::vector<Point>& points, Circle c) {
    for (int pass = 0; pass < 2; ++pass) {
        double s[3][4] = {};
        int used = 0;
        for (const Point& p : points) {
            if (std::fabs(std::hypot(p.X - c.X, p.Y - c.Y) - c.R) > Tolerance(c)) continue;
            const double row[3] = {p.X, p.Y, 1.0};
            const double rhs = -(p.X * p.X + p.Y * p.Y);
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) s[i][j] += row[i] * row[j];
                s[i][3] += row[i] * rhs;
            }
            ++used;
        }
        if (used < 3) return c;
        for (int i = 0; i < 3; ++i) {
            int pivot = i;
            for (int k = i + 1; k < 3; ++k)
                if (std::fabs(s[k][i]) > std::fabs(s[pivot][i])) pivot = k;
            std::swap(s[i], s[pivot]);
            if (std::fabs(s[i][i]) < 1e-12) return c;
            for (int k = 0; k < 3; ++k) {
                if (k == i) continue;
                const double f = s[k][i] / s[i][i];
                for (int j = i; j < 4; ++j) s[k][j] -= f * s[i][j];
            }
        }
        const double D = s[0][3] / s[0][0];
        const double E = s[1][3] / s[1][1];
        const double F = s[2][3] / s[2][2];
        const double r2 = (D * D + E * E) / 4.0 - F;
        if (r2 <= 0.0) return c;
        c = Circle{-D / 2.0, -E / 2.0, std::sqrt(r2)};
    }
    return c;
}

bool Outside(const Circle& c, const Point& p) { return std::hypot(p.X - c.X, p.Y - c.Y) > c.R + 1e-7; }

// The smallest circle around all points (Welzl's method, points in a fixed shuffled order).
Circle EnclosingCircle(std::vector<Point> points) {
    std::uint32_t seed = 777u;
    for (std::size_t i = points.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(points[i - 1], points[(seed >> 8) % i]);
    }
    Circle c{points[0].X, points[0].Y, 0.0};
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!Outside(c, points[i])) continue;
        c = Circle{points[i].X, points[i].Y, 0.0};
        for (std::size_t j = 0; j < i; ++j) {
            if (!Outside(c, points[j])) continue;
            c = Circle{(points[i].X + points[j].X) / 2, (points[i].Y + points[j].Y) / 2,
                       std::hypot(points[i].X - points[j].X, points[i].Y - points[j].Y) / 2};
            for (std::size_t k = 0; k < j; ++k)
                if (Outside(c, points[k])) CircleThrough(points[i], points[j], points[k], c);
        }
    }
    return c;
}

}  // namespace

CircleFinding FindImageCircle(const ImageBuffer& image) {
    CircleFinding finding;
    if (image.Bits == nullptr || image.Width <= 0 || image.Height <= 0) return finding;
    if (image.BytesPerPixel != 1 && image.BytesPerPixel != 3 && image.BytesPerPixel != 4 && image.BytesPerPixel != 6)
        return finding;
    // The same grid over the same part of the picture whatever its size, each cell the mean
    // of points spread over it: the full photo and any smaller copy of it look alike here,
    // so that the window, which looks at its preview, finds what kelvaro-cli finds.
    const double cell = std::max(1.0, static_cast<double>(std::max(image.Width, image.Height)) / kGridLongSide);
    const int gw = static_cast<int>(image.Width / cell);
    const int gh = static_cast<int>(image.Height / cell);
    if (gw < 24 || gh < 24) return finding;

    std::vector<std::uint8_t> level(static_cast<std::size_t>(gw) * gh);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            int sum = 0;
            for (int i = 0; i < kCellSamples; ++i)
                for (int j = 0; j < kCellSamples; ++j)
                    sum += Brightness(image, static_cast<int>((x + (j + 0.5) / kCellSamples) * cell),
                                      static_cast<int>((y + (i + 0.5) / kCellSamples) * cell));
            level[static_cast<std::size_t>(y) * gw + x] =
                static_cast<std::uint8_t>((sum + kCellSamples * kCellSamples / 2) / (kCellSamples * kCellSamples));
        }

    // The surround shows in the corners: black from a camera, white where a picture was
    // cut out for a page. Three corners at least must agree on it.
    const int patchW = std::max(2, gw / 16);
    const int patchH = std::max(2, gh / 16);
    std::array<int, 4> corners{};
    for (int corner = 0; corner < 4; ++corner) {
        std::vector<std::uint8_t> patch;
        const int x0 = corner % 2 == 0 ? 0 : gw - patchW;
        const int y0 = corner < 2 ? 0 : gh - patchH;
        for (int y = y0; y < y0 + patchH; ++y)
            for (int x = x0; x < x0 + patchW; ++x) patch.push_back(level[static_cast<std::size_t>(y) * gw + x]);
        std::nth_element(patch.begin(), patch.begin() + patch.size() / 2, patch.end());
        corners[corner] = patch[patch.size() / 2];
    }
    std::array<int, 4> sorted = corners;
    std::sort(sorted.begin(), sorted.end());
    const int surround = (sorted[1] + sorted[2]) / 2;
    if (surround > kBlackSurround && surround < kWhiteSurround) return finding;
    int agreeing = 0;
    for (const int c : corners) agreeing += std::abs(c - surround) <= kCornerAgreement;
    if (agreeing < 3) return finding;

    std::vector<std::uint8_t> bright(level.size());
    int brightCount = 0;
    for (std::size_t i = 0; i < level.size(); ++i) {
        bright[i] = std::abs(level[i] - surround) > kPictureContrast;
        brightCount += bright[i];
    }
    const double cells = static_cast<double>(gw) * gh;
    if (brightCount < 0.02 * cells) return finding;
    auto isBright = [&](int x, int y) { return bright[static_cast<std::size_t>(y) * gw + x] != 0; };

    // Where each row and column first turns bright from either end: two bright cells in a
    // row, so that a speck in the black does not count.
    std::vector<Point> edge;
    for (int y = 0; y < gh; ++y) {
        int first = -1;
        for (int x = 0; x + 1 < gw && first < 0; ++x)
            if (isBright(x, y) && isBright(x + 1, y)) first = x;
        if (first < 0) continue;
        int last = first;
        for (int x = gw - 1; x > 0; --x)
            if (isBright(x, y) && isBright(x - 1, y)) {
                last = x;
                break;
            }
        if (first > 0) edge.push_back({first - 0.5, static_cast<double>(y)});
        if (last < gw - 1) edge.push_back({last + 0.5, static_cast<double>(y)});
    }
    for (int x = 0; x < gw; ++x) {
        int first = -1;
        for (int y = 0; y + 1 < gh && first < 0; ++y)
            if (isBright(x, y) && isBright(x, y + 1)) first = y;
        if (first < 0) continue;
        int last = first;
        for (int y = gh - 1; y > 0; --y)
            if (isBright(x, y) && isBright(x, y - 1)) {
                last = y;
                break;
            }
        if (first > 0) edge.push_back({static_cast<double>(x), first - 0.5});
        if (last < gh - 1) edge.push_back({static_cast<double>(x), last + 0.5});
    }
    if (edge.size() < 24) return finding;

    // The circle most edge points agree on: where dark sky reaches the rim, the edge runs
    // inside the disc there, and those points simply do not agree.
    const double smallest = 0.15 * std::min(gw, gh);
    const double largest = 0.75 * std::max(gw, gh);
    std::uint32_t seed = 12345u;
    auto pick = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>((seed >> 8) % edge.size());
    };
    Circle best;
    int bestCount = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        Circle c;
        if (!CircleThrough(edge[pick()], edge[pick()], edge[pick()], c) || c.R < smallest || c.R > largest) continue;
        int count = 0;
        const double tolerance = Tolerance(c);
        for (const Point& p : edge) count += std::fabs(std::hypot(p.X - c.X, p.Y - c.Y) - c.R) <= tolerance;
        if (count > bestCount) {
            bestCount = count;
            best = c;
        }
    }
    Circle c;
    std::size_t sectorsNeeded = kSectors / 2;
    if (bestCount >= 24 && bestCount >= 0.5 * static_cast<double>(edge.size())) {
        c = Refine(edge, best);
    } else {
        // No round edge: a picture mostly as dark as its surround, such as a canopy seen
        // from below, shows its disc only where sky shines through. The disc is then the
        // smallest circle around all of it, and must be reached almost all the way round.
        c = EnclosingCircle(edge);
        sectorsNeeded = kSectors * 3 / 4;
        if (c.R < smallest || c.R > largest) return finding;
    }

    // A circular image shows its disc's left and right ends; vignetted corners of a
    // picture that fills the frame would need a disc wider than the frame.
    const double margin = 0.03 * gw;
    if (c.X - c.R < -margin || c.X + c.R > gw - 1 + margin) return finding;

    // Outside the disc lies nothing but surround; inside, the picture reaches the rim in
    // most directions (a canopy shows sky between its leaves, dark sky leaves a gap).
    int outside = 0;
    int outsidePicture = 0;
    std::array<bool, kSectors> rimReached{};
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
            const double d = std::hypot(x - c.X, y - c.Y) / c.R;
            if (d > 1.05) {
                ++outside;
                outsidePicture += isBright(x, y);
            } else if (d > 0.8 && d <= 1.0 && isBright(x, y)) {
                const double angle = std::atan2(y - c.Y, x - c.X);
                const int sector = static_cast<int>((angle + 3.14159265358979) / (2 * 3.14159265358979) * kSectors);
                rimReached[std::clamp(sector, 0, kSectors - 1)] = true;
            }
        }
    }
    if (outside < 0.05 * cells || outsidePicture > 0.05 * outside) return finding;
    if (static_cast<std::size_t>(std::count(rimReached.begin(), rimReached.end(), true)) < sectorsNeeded)
        return finding;

    finding.Circular = true;
    finding.CentreX = (c.X + 0.5) * cell;
    finding.CentreY = (c.Y + 0.5) * cell;
    finding.Radius = c.R * cell;
    return finding;
}

}  // namespace kelvaro
