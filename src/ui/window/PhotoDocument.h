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

namespace kelvaro {

class PhotoDocument : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes the decoded photo; `path` as the user chose it.
    void Load(Bitmap photo, const QString& path, bool isTiff);
    void Forget();
    bool Loaded() const { return static_cast<bool>(Photo); }

    ImageBuffer Pixels() const { return Photo.Pixels(); }
    int Width() const { return Photo.Width(); }
    int Height() const { return Photo.Height(); }
    float Aspect() const { return Loaded() ? static_cast<float>(Width()) / static_cast<float>(Height()) : 0.0f; }
    // A TIFF with 16 bits per channel: its results may keep them.
    bool SixteenBitTiff() const { return IsTiff && Pixels().BytesPerPixel == kBytesPerPixel16; }

    // The user's settings as they stood at the last save (or load).
    void MarkSaved(const std::string& savedState);

    Bitmap Photo;  // row 0 at the top, in its decoded depth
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
