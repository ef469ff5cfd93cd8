// The yardstick for kelvaro-cli's speed: what FreeImage alone takes to decode a
// photo and encode it again, and a maker of large test photos.
//
//   freeimage_roundtrip make WIDTH HEIGHT OUTPUT [16]   a patterned 24-bit JPG/TIFF or 48-bit TIFF
//   freeimage_roundtrip copy INPUT OUTPUT [QUALITY]     decode, then encode (JPG at QUALITY, TIFF LZW,
//                                                       or TIFF uncompressed when QUALITY is "none")
#include <FreeImage.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsTiff(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    return ext == ".tif" || ext == ".tiff" || ext == ".TIF" || ext == ".TIFF";
}

int Make(int width, int height, const char* path, bool sixteen) {
    FIBITMAP* image = sixteen ? FreeImage_AllocateT(FIT_RGB16, width, height) : FreeImage_Allocate(width, height, 24);
    if (!image) return 1;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < width; ++x) {
            // Shading, a grid and sensor-like grain, so the encoders see what a real
            // photo gives them (a smooth picture would flatter the codec).
            const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const double grain = ((hash * 2654435761u) >> 24) / 255.0 * 0.08 - 0.04;
            const double v = 0.5 + 0.2 * std::sin(x * 0.01) + 0.2 * std::cos(y * 0.013) + grain;
            const bool line = x % 200 < 3 || y % 200 < 3;
            const double r = line ? 0.1 : v, g = line ? 0.1 : 0.9 - v * 0.5 + grain, b = line ? 0.1 : v * v;
            if (sixteen) {
                auto* p = reinterpret_cast<FIRGB16*>(row) + x;
                p->red = static_cast<WORD>(r * 65535), p->green = static_cast<WORD>(g * 65535);
                p->blue = static_cast<WORD>(b * 65535);
            } else {
                row[3 * x + FI_RGBA_RED] = static_cast<BYTE>(r * 255);
                row[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(g * 255);
                row[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(b * 255);
            }
        }
    }
    const bool tiff = IsTiff(path);
    const bool ok = FreeImage_Save(tiff ? FIF_TIFF : FIF_JPEG, image, path, tiff ? TIFF_LZW : 90);
    FreeImage_Unload(image);
    return ok ? 0 : 1;
}

int Copy(const char* input, const char* output, int quality, bool uncompressed) {
    FIBITMAP* image = FreeImage_Load(FreeImage_GetFileType(input), input, JPEG_ACCURATE);
    if (!image) return 1;
    const bool tiff = IsTiff(output);
    const bool ok = FreeImage_Save(tiff ? FIF_TIFF : FIF_JPEG, image, output,
                                   tiff ? (uncompressed ? TIFF_NONE : TIFF_LZW) : quality);
    FreeImage_Unload(image);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    FreeImage_Initialise();
    if (argc >= 5 && std::strcmp(argv[1], "make") == 0)
        return Make(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argc > 5 && std::strcmp(argv[5], "16") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "copy") == 0) {
        const bool none = argc > 4 && std::strcmp(argv[4], "none") == 0;
        return Copy(argv[2], argv[3], argc > 4 && !none ? std::atoi(argv[4]) : 90, none);
    }
    std::fprintf(stderr, "usage: freeimage_roundtrip make W H OUT [16] | copy IN OUT [QUALITY]\n");
    return 2;
}
