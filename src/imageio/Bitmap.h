#pragma once
// The one owner of a FreeImage bitmap. Nothing else releases a bitmap: replacing or
// destroying the owner does. A bitmap decoded by the helper process has its pixels in
// shared memory; the owner then also holds that mapping and unmaps it after the header.

#include <cstdint>

#include "pixels/ImageBuffer.h"  // the pixel description the render works on
#include "imageio/MappedMemory.h"

struct FIBITMAP;

namespace kelvaro {

class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(FIBITMAP* adopted) : Dib(adopted) {}
    // A header made over pixels that `pixels` keeps alive.
    Bitmap(FIBITMAP* header, MappedMemory pixels);
    ~Bitmap();

    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    explicit operator bool() const { return Dib != nullptr; }
    FIBITMAP* Handle() const { return Dib; }

    int Width() const;
    int Height() const;
    int BitsPerPixel() const;
    // 6 bytes per pixel means 16-bit red, green, blue; 3 or 4 mean 8-bit blue, green, red.
    // BytesPerPixel is the bits per pixel divided by 8 (so 0 for 1- and 4-bit images).
    ImageBuffer Pixels() const;

    void Reset();

private:
    FIBITMAP* Dib = nullptr;
    MappedMemory Memory;  // released after the header that points into it
};

}  // namespace kelvaro
