#pragma once
// "Set lens and camera from each photo": what a loaded photo's EXIF data and picture
// say, worked out beside the window (ExifTool's LensID question may take a moment) and
// applied to the lens panel once it is known, unless the user chose a lens, camera,
// focal length or warp meanwhile: their own choice wins over the photo's.

#include <QObject>
#include <QString>
#include <future>

#include "imageio/Bitmap.h"
#include "imageio/LensIdReader.h"
#include "processing/PhotoDetection.h"
#include "presets/SettingsRecord.h"

class QTimer;

namespace kelvaro {

class LensPanel;
class StatusStrip;

class PhotoLensDetection : public QObject {
    Q_OBJECT

public:
    PhotoLensDetection(QObject* parent, LensPanel& lens, StatusStrip& strip);
    ~PhotoLensDetection() override;

    // Starts on the loaded photo; `preview` is its preview-size copy, `loadStatus` a
    // damaged photo's sentence (kept on the status line) or empty. A photo without EXIF
    // asks ExifTool nothing and is applied at once.
    void Start(const QString& path, const CameraExif& camera, Bitmap preview, const QString& loadStatus,
               LensIdReader* questions);
    // Applies a finished detection, if there is one, and says what it found.
    void ApplyIfDone();
    // The save and the batch write with the lens the photo asks for: they wait for it.
    void Finish();
    // A new photo, or none: what the last one asked for no longer applies. The task
    // still reads the LensID reader: it is waited for.
    void Drop();
    bool Pending() const { return Detection.valid(); }

signals:
    // The photo's values were applied, `lensNamed` when it named a lens: its work starts there.
    void Applied(bool lensNamed);

private:
    void ApplyDetectedSettings(const DetectedSettings& detected);
    void Say(const QString& text);

    LensPanel& Lens;
    StatusStrip& Strip;
    std::future<PhotoDetection> Detection;
    QTimer* Watch;
    QString LoadStatus;
    LensChoices StartChoices;
};

}  // namespace kelvaro
