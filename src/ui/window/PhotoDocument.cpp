#include "ui/window/PhotoDocument.h"

namespace kelvaro {

void PhotoDocument::Load(Bitmap photo, const QString& path, bool isTiff) {
    Photo = std::move(photo);
    Path = path;
    IsTiff = isTiff;
    ShiftX = 0;
    ShiftY = 0;
    RenderedSignature.clear();
    RenderPending = true;
    emit PhotoChanged();
}

void PhotoDocument::Forget() {
    Photo.Reset();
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
