#include "imageio/Bitmap.h"

#include <FreeImage.h>

#include <utility>

namespace kelvaro {

Bitmap::Bitmap(FIBITMAP* header, MappedMemory pixels) : dib_(header), pixels_(std::move(pixels)) {}

Bitmap::~Bitmap() { Reset(); }

Bitmap::Bitmap(Bitmap&& other) noexcept : dib_(std::exchange(other.dib_, nullptr)), pixels_(std::move(other.pixels_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        Reset();
        dib_ = std::exchange(other.dib_, nullptr);
        pixels_ = std::move(other.pixels_);
    }
    return *this;
}

void Bitmap::Reset() {
    if (dib_ != nullptr) FreeImage_Unload(dib_);
    dib_ = nullptr;
    pixels_.Reset();
}

int Bitmap::Width() const { return dib_ ? static_cast<int>(FreeImage_GetWidth(dib_)) : 0; }
int Bitmap::Height() const { return dib_ ? static_cast<int>(FreeImage_GetHeight(dib_)) : 0; }
int Bitmap::BitsPerPixel() const { return dib_ ? static_cast<int>(FreeImage_GetBPP(dib_)) : 0; }

ImageBuffer Bitmap::Pixels() const {
    if (dib_ == nullptr) return {};
    return ImageBuffer{FreeImage_GetBits(dib_), Width(), Height(), BitsPerPixel() / 8,
                       static_cast<int>(FreeImage_GetPitch(dib_))};
}

}  // namespace kelvaro
