// The map for the libvips peer of bench/cli_speed.sh: for every pixel of a
// WIDTH x HEIGHT rectilinear result, where it lies in an equidistant fisheye
// photo of the same size (r = f * theta against R = f * tan theta, the long
// side covering 180 degrees). Written as a two-band 32-bit float TIFF, the index
// image `vips mapim` takes; the peer is timed with the map already made.
//
//   fisheye_map WIDTH HEIGHT OUTPUT.tif
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fisheye_map WIDTH HEIGHT OUTPUT.tif\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    TIFF* tiff = TIFFOpen(argv[3], "w8");
    if (width <= 0 || height <= 0 || tiff == nullptr) return 1;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<unsigned>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<unsigned>(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 2);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    const unsigned short extra[] = {EXTRASAMPLE_UNSPECIFIED};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16u);
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    const double f = std::max(width, height) / M_PI;  // the long side spans 180 degrees in the photo
    const double F = f * 0.6;                         // the result's focal length: a 2 x 61 degree view
    std::vector<float> row(static_cast<std::size_t>(width) * 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - cx, dy = y - cy, R = std::hypot(dx, dy);
            const double k = R > 0 ? f * std::atan(R / F) / R : f / F;
            row[2 * x] = static_cast<float>(cx + dx * k);
            row[2 * x + 1] = static_cast<float>(cy + dy * k);
        }
        if (TIFFWriteScanline(tiff, row.data(), static_cast<unsigned>(y), 0) < 0) return 1;
    }
    TIFFClose(tiff);
    return 0;
}
