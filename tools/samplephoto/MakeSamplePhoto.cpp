// Writes a fisheye photo of a street front and its paved square, made by
// pushing the straight-line scene forward through the curve of the first lens
// of the table, the lens Kelvaro starts with. Every line that the corrected
// preview shows straight is straight in the scene, so a newcomer sees at once
// what the correction does.
//
//   kelvaro-sample-photo OUTPUT.jpg

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/LensCurve.h"
#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "engine/LensPreparation.h"
#include "engine/PreparedLens.h"

namespace kelvaro {
namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr int kSamplesPerAxis = 3;  // 3 x 3 points per pixel keep thin lines from aliasing
constexpr int kJpegQuality = 92;

// The scene, in metres: the eye 1.6 m above a square paved with 1 m stones, a
// row of houses 12 m away. Directions are tangents of the view, y downwards.
constexpr double kEyeHeight = 1.6;
constexpr double kFacadeDistance = 12.0;
constexpr double kHouseWidth = 8.0;
// The view's half width is 70 degrees: an ideal radius of 1 looks that far aside.
const double kTangentPerIdealRadius = std::tan(70.0 * 3.14159265358979 / 180.0);

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Near a multiple of `period`: 1 on a line of width `width`, 0 elsewhere.
bool OnLine(double v, double period, double width) {
    const double d = std::fabs(v - period * std::round(v / period));
    return d < width / 2.0;
}

double Hash(int k) {
    std::uint32_t h = static_cast<std::uint32_t>(k) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h & 0xFFFF) / 65535.0;
}

Colour Sky(double ty) {
    const double t = std::clamp(-ty / 1.5, 0.0, 1.0);
    return Mix({185, 212, 240}, {70, 120, 200}, t);
}

Colour Square(double tx, double ty) {
    const double z = kEyeHeight / ty;
    const double x = tx * z;
    if (OnLine(x, 1.0, 0.05) || OnLine(z, 1.0, 0.05)) return {80, 78, 74};
    // Wider bands of darker stone every fourth row and column.
    const bool band = OnLine(x, 4.0, 1.0) || OnLine(z, 4.0, 1.0);
    const Colour stone = band ? Colour{150, 140, 128} : Colour{200, 194, 182};
    // Far stones fade towards the haze of the horizon.
    return Mix(stone, {190, 200, 212}, std::clamp(z / 80.0, 0.0, 0.6));
}

Colour Facade(double tx, double ty) {
    const double x = tx * kFacadeDistance;
    const double height = kEyeHeight - ty * kFacadeDistance;  // above the square
    const int house = static_cast<int>(std::floor(x / kHouseWidth));
    const double roof = 9.0 + 3.0 * std::floor(Hash(house) * 4.0);  // three to six floors
    if (height > roof + 0.6) return Sky(ty);
    const double across = x - house * kHouseWidth;
    if (height > roof) return {70, 62, 60};  // cornice
    if (across < 0.15 || across > kHouseWidth - 0.15) return {60, 55, 52};
    static const Colour kWalls[] = {{214, 170, 120}, {190, 200, 205}, {226, 208, 160},
                                    {180, 120, 100}, {205, 190, 175}, {160, 175, 150}};
    const Colour wall = kWalls[static_cast<int>(Hash(house * 7 + 3) * 6.0) % 6];
    const double floorOffset = std::fmod(height, 3.0);
    const double columnOffset = std::fmod(across - 0.5, 2.0);
    if (height < 3.0) {  // shop windows and a door on the ground floor
        if (height > 0.4 && height < 2.6 && across > 0.6 && across < kHouseWidth - 0.6) {
            if (OnLine(across, 2.0, 0.12) || OnLine(height, 2.2, 0.1)) return {50, 50, 55};
            return {70, 95, 115};
        }
        return Mix(wall, {0, 0, 0}, 0.25);
    }
    if (floorOffset > 0.9 && floorOffset < 2.4 && columnOffset > 0.5 && columnOffset < 1.5) {
        if (std::fabs(columnOffset - 1.0) < 0.04 || std::fabs(floorOffset - 1.65) < 0.04) return {235, 235, 230};
        return {55, 75, 100};
    }
    if (floorOffset < 0.12) return Mix(wall, {0, 0, 0}, 0.35);  // a ledge under every floor
    return wall;
}

Colour Scene(double tx, double ty) {
    if (ty > kEyeHeight / kFacadeDistance) return Square(tx, ty);
    return Facade(tx, ty);
}

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
    using namespace kelvaro;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    const PreparedLens prepared(LensKeyFor(Corrections{}, kWidth, kHeight));
    const LensModel& lens = prepared.Model();
    const float F = prepared.FieldScale();
    const float R0 = kWidth / 2.0f;

    Bitmap photo = AllocateBitmap24(kWidth, kHeight);
    if (!photo) {
        std::fprintf(stderr, "not enough memory for a %dx%d picture\n", kWidth, kHeight);
        return 1;
    }
    const ImageBuffer pixels = photo.Pixels();
#pragma omp parallel for schedule(dynamic, 16)
    for (int r = 0; r < kHeight; ++r) {
        std::uint8_t* p = pixels.Bits + static_cast<std::ptrdiff_t>(r) * pixels.Pitch;
        for (int c = 0; c < kWidth; ++c, p += 3) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamplesPerAxis; ++sy)
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    // The pixel's offset from the centre as the render measures it.
                    const float Xs = c - kWidth / 2.0f + 1.0f + (sx + 0.5f) / kSamplesPerAxis - 0.5f;
                    const float Ys = r - kHeight / 2.0f + 1.0f + (sy + 0.5f) / kSamplesPerAxis - 0.5f;
                    const float rho = std::max(std::sqrt(Xs * Xs + Ys * Ys), 1e-3f);
                    const double ideal = CurveInverse(lens, rho * F / R0) / F;  // in units of R0
                    const double scale = ideal / (rho / R0) * kTangentPerIdealRadius / R0;
                    const Colour s = Scene(Xs * scale, Ys * scale);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b};
                }
            const double n = kSamplesPerAxis * kSamplesPerAxis;
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.b / n, 0.0, 255.0)));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.g / n, 0.0, 255.0)));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.r / n, 0.0, 255.0)));
        }
    }
    const Status saved = SaveImage(photo, argv[1], JpegSaveFlags(kJpegQuality));
    if (!saved.Ok()) {
        std::fprintf(stderr, "%s\n", saved.Error.c_str());
        return 1;
    }
    return 0;
}
