#include "ui/window/PhotoDocument.h"

#include <algorithm>

namespace kelvaro {

void PhotoDocument::Load(Bitmap photo, const QString& path, bool isTiff) {
    Photo = std::move(photo);
    Smaller.Reset();
    Path = path;
    IsTiff = isTiff;
    ShiftX = 0;
    ShiftY = 0;
    RenderedSignature.clear();
    RenderPending = true;
    emit PhotoChanged();
}

ImageBuffer PhotoDocument::PreviewPixels(int previewSide) const {
    const bool enough = Smaller && EnoughForPreview(std::max(Smaller.Width(), Smaller.Height()), previewSide);
    return enough ? Smaller.Pixels() : Photo.Pixels();
}

void PhotoDocument::Forget() {
    Photo.Reset();
    Smaller.Reset();
    Path.clear();
    IsTiff = false;
    Camera = {};
    Said = {};
    emit PhotoChanged();
}

void PhotoDocument::MarkSaved(const std::string& savedState) {
    SavedSignature = savedState;
    emit Saved();
}

}  // namespace kelvaro
