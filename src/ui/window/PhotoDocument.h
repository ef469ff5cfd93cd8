#pragma once
// The loaded photo and what the window knows about it: its pixels at full size,
// where its preview lies on screen, which settings were last rendered and last
// saved, and the moves of the picture inside the output.

#include <QObject>
#include <QString>
#include <string>

#include "imageio/Bitmap.h"
#include "imageio/CameraExif.h"
#include "processing/DamagePolicy.h"
#include "pixels/ImageBuffer.h"
#include "ui/preview/ScreenColours.h"

namespace kelvaro {

// The shortest long side of a picture the preview `previewSide` long may be rendered from:
// a quarter more pixels than the preview's, so that a correction that magnifies the middle
// of the photo a little still shows it as sharp as the photo would.
inline int PreviewSourceSide(int previewSide) { return (5 * previewSide + 3) / 4; }
inline bool EnoughForPreview(int longSide, int previewSide) { return longSide >= PreviewSourceSide(previewSide); }

class PhotoDocument : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes the decoded photo; `path` as the user chose it; `colours` from its profile.
    void Load(Bitmap photo, const QString& path, bool isTiff, ScreenColours colours);
    void Forget();
    bool Loaded() const { return static_cast<bool>(Photo); }

    ImageBuffer Pixels() const { return Photo.Pixels(); }
    // What the preview's renders read for a preview `previewSide` long: the smaller copy
    // while it holds enough pixels for it, else the photo itself; and what their pictures
    // still need for the screen's colours: nothing after the copy, which has them already.
    struct PreviewSource {
        ImageBuffer Pixels;
        ScreenColours StillToApply;
    };
    PreviewSource PreviewPixels(int previewSide) const;
    int Width() const { return Photo.Width(); }
    int Height() const { return Photo.Height(); }
    float Aspect() const { return Loaded() ? static_cast<float>(Width()) / static_cast<float>(Height()) : 0.0f; }
    // A TIFF with 16 bits per channel: its results may keep them.
    bool SixteenBitTiff() const { return IsTiff && Pixels().BytesPerPixel == kBytesPerPixel16; }

    // The user's settings as they stood at the last save (or load).
    void MarkSaved(const std::string& savedState);

    Bitmap Photo;  // row 0 at the top, in its decoded depth
    // A copy of the photo a few times smaller, in its depth (the first look's decode, or
    // the blocks the "Before" picture was averaged from) and in the screen's colours: a
    // preview read from it costs a fraction of the memory traffic, its pixels are already
    // averaged, not skipped, and converted once rather than at every render.
    Bitmap Smaller;
    // From the photo's colours to the screen's, for every picture shown of it; the photo
    // itself keeps its own, as the saves do.
    ScreenColours Colours;
    // What its EXIF says, and what the decoder said of a photo it still loaded: the save
    // judges the photo as kelvaro-cli and the batch would.
    CameraExif Camera;
    DecodeComplaints Said;
    QString Path;
    bool IsTiff = false;
    PixelRect DisplayRect{};  // where the preview lies inside the preview area
    std::string RenderedSignature;
    std::string SavedSignature;
    bool RenderPending = false;  // "After" must render even with unchanged settings
    // "Move": the picture inside the output, in 80ths of its size.
    int ShiftX = 0;
    int ShiftY = 0;

signals:
    void PhotoChanged();  // loaded or forgotten
    void Saved();
};

}  // namespace kelvaro
