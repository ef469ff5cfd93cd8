/*
 * Holds the state of the loaded photo. Load replaces the pixels and path, drops the smaller copy,
 * resets the shift to zero and forces the next "After" render. Forget clears the photo. Both emit
 * PhotoChanged last, so listeners see the new state.
 */
#include "ui/window/PhotoDocument.h"

#include <algorithm>

namespace kelvaro {

void PhotoDocument::Load(Bitmap photo, const QString& path, bool isTiff, ScreenColours colours) {
    Photo = std::move(photo);
    Smaller.Reset();
    Colours = std::move(colours);
    Path = path;
    IsTiff = isTiff;
    ShiftX = 0;
    ShiftY = 0;
    RenderedSignature.clear();
    RenderPending = true;
    emit PhotoChanged();
}

PhotoDocument::PreviewSource PhotoDocument::PreviewPixels(int previewSide) const {
    // For previewSide 800 the copy must be at least (4000 + 3) / 4 = 1000 pixels on its long side.
    // When it is, no colours are left to apply, because the copy already holds the screen's
    // colours.
    const bool enough = Smaller && EnoughForPreview(std::max(Smaller.Width(), Smaller.Height()), previewSide);
    if (enough) return {Smaller.Pixels(), ScreenColours()};
    return {Photo.Pixels(), Colours};
}

void PhotoDocument::Forget() {
    Photo.Reset();
    Smaller.Reset();
    Colours = {};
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
