/*
 * Owns a FreeImage bitmap handle and, optionally, the mapped memory its pixels live in. Moving
 * uses std::exchange to leave the source's handle null, so the moved-from object never unloads it.
 * Reset unloads the header before releasing the mapping it points into. The size accessors return
 * 0, and Pixels an empty buffer, when no handle is held.
 */
#include "imageio/Bitmap.h"

#include <FreeImage.h>

#include <utility>

namespace kelvaro {

Bitmap::Bitmap(FIBITMAP* header, MappedMemory pixels) : Dib(header), Memory(std::move(pixels)) {}

Bitmap::~Bitmap() { Reset(); }

Bitmap::Bitmap(Bitmap&& other) noexcept : Dib(std::exchange(other.Dib, nullptr)), Memory(std::move(other.Memory)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        // Unloads the handle this object held before taking over the other's; the self check keeps
        // an object from unloading its own handle.
        Reset();
        Dib = std::exchange(other.Dib, nullptr);
        Memory = std::move(other.Memory);
    }
    return *this;
}

void Bitmap::Reset() {
    if (Dib != nullptr) FreeImage_Unload(Dib);
    Dib = nullptr;
    Memory.Reset();
}

int Bitmap::Width() const { return Dib ? static_cast<int>(FreeImage_GetWidth(Dib)) : 0; }
int Bitmap::Height() const { return Dib ? static_cast<int>(FreeImage_GetHeight(Dib)) : 0; }
int Bitmap::BitsPerPixel() const { return Dib ? static_cast<int>(FreeImage_GetBPP(Dib)) : 0; }

ImageBuffer Bitmap::Pixels() const {
    if (Dib == nullptr) return {};
    // Pitch comes from FreeImage and includes any row padding, so rows are stepped by it and not
    // by width times bytes per pixel.
    return ImageBuffer{FreeImage_GetBits(Dib), Width(), Height(), BitsPerPixel() / 8,
                       static_cast<int>(FreeImage_GetPitch(Dib))};
}

}  // namespace kelvaro
