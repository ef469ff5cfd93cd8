// The parts of lens and camera detection that take time: the circle finder on a preview
// copy and on a full-size photo, and the matching of EXIF fields against the tables.
// (ExifTool's LensID question is timed end to end by detection_speed.sh.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "detection/LensDetection.h"

namespace {

using namespace kelvaro;

struct Disc {
    std::vector<std::uint8_t> bytes;
    ImageBuffer buffer;
    Disc(int width, int height) : bytes(static_cast<std::size_t>(width) * 3 * height) {
        buffer = ImageBuffer{bytes.data(), width, height, 3, width * 3};
        const double r = 0.45 * height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::hypot(x - width / 2.0, y - height / 2.0) < r)
                    for (int c = 0; c < 3; ++c) buffer.Pixel(x, y)[c] = static_cast<std::uint8_t>(90 + (x ^ y) % 100);
    }
};

void FindCircle(benchmark::State& state) {
    const Disc disc(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(FindImageCircle(disc.buffer));
}
BENCHMARK(FindCircle)->Args({1024, 683})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

void MatchExif(benchmark::State& state) {
    PhotoExif exif;
    exif.Make = "NIKON CORPORATION";
    exif.Model = "NIKON D90";
    exif.LensId = "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED";
    exif.FocalLength = 10.5;
    exif.FocalLengthIn35mmFormat = 15;
    for (auto _ : state) benchmark::DoNotOptimize(DetectLensAndCamera(exif, 1));
}
BENCHMARK(MatchExif)->Unit(benchmark::kMicrosecond);

}  // namespace
