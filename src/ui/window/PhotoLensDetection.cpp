#include "ui/window/PhotoLensDetection.h"

#include <QTimer>
#include <chrono>
#include <exception>

#include "ui/common/BusyCursor.h"
#include "ui/common/LocalFileName.h"
#include "ui/panels/LensPanel.h"
#include "ui/panels/StatusStrip.h"

namespace kelvaro {

namespace {

constexpr int kPollMilliseconds = 10;

}  // namespace

PhotoLensDetection::PhotoLensDetection(QObject* parent, LensPanel& lens, StatusStrip& strip)
    : QObject(parent), Lens(lens), Strip(strip), Watch(new QTimer(this)) {
    Watch->setInterval(kPollMilliseconds);
    connect(Watch, &QTimer::timeout, this, [this] { ApplyIfDone(); });
}

PhotoLensDetection::~PhotoLensDetection() { Drop(); }

void PhotoLensDetection::Start(const QString& path, const CameraExif& camera, Bitmap preview, const QString& loadStatus,
                               LensIdReader* questions) {
    Drop();
    LoadStatus = loadStatus;
    StartChoices = Lens.Choices();
    // A photo without EXIF asks ExifTool nothing: its picture, not the last photo's lens,
    // chooses at once, before anything the user does next could be taken for its start.
    const bool withoutExif = camera.Make.empty() && camera.Model.empty();
    Detection = std::async(
        withoutExif ? std::launch::deferred : std::launch::async,
        [path = LocalFileName(path), camera, preview = std::move(preview), lens = Lens.LensNumber(), questions] {
            const ImageBuffer pixels = preview.Pixels();
            return DetectForPhoto(path, camera, lens, questions, preview ? &pixels : nullptr, true);
        });
    if (withoutExif)
        ApplyIfDone();
    else
        Watch->start();
}

void PhotoLensDetection::Drop() {
    Watch->stop();
    if (!Detection.valid()) return;
    try {
        Detection.get();
    } catch (const std::exception&) {
    }
}

void PhotoLensDetection::Finish() {
    if (!Detection.valid()) return;
    {
        BusyCursor busy;
        Detection.wait();
    }
    ApplyIfDone();
}

// A damaged photo's sentence stays on the line; what was detected goes into its tooltip.
void PhotoLensDetection::Say(const QString& text) {
    if (LoadStatus.isEmpty()) Strip.Say(text);
    Strip.Explain(text);
}

void PhotoLensDetection::ApplyIfDone() {
    if (!Detection.valid()) {
        Watch->stop();
        return;
    }
    // A deferred task (a photo without EXIF) runs here, on the window's thread.
    if (Detection.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    Watch->stop();
    PhotoDetection found;
    try {
        found = Detection.get();
    } catch (const std::exception& error) {
        // The photo keeps the lens it has; the line says why nothing was found.
        Say(QStringLiteral("The lens could not be read from the photo: ") + QString::fromLocal8Bit(error.what()));
        return;
    }
    const DetectedSettings& detected = found.Settings;
    const bool applied = Lens.Choices() == StartChoices;
    if (applied) ApplyDetectedSettings(detected);

    std::string said = applied ? DescribeDetection(detected) : std::string();
    if (found.PictureExamined) {
        const std::string mismatch = LensKindMismatch(Lens.LensNumber(), found.Picture);
        if (!mismatch.empty()) said += (said.empty() ? "" : ". ") + mismatch;
    }
    if (!said.empty()) Say(QString::fromStdString(said));
    if (applied) emit Applied(detected.Lens.has_value());
}

void PhotoLensDetection::ApplyDetectedSettings(const DetectedSettings& detected) {
    if (!detected.Any()) return;
    // A new lens brings its own default camera and focal range.
    if (detected.Lens && *detected.Lens != Lens.LensNumber()) Lens.ChooseLens(*detected.Lens - 1);
    if (detected.Camera && *detected.Camera != Lens.Choices().CameraPosition) Lens.ChooseCamera(*detected.Camera);
    if (detected.Focal) Lens.OfferFocalLength(*detected.Focal);
}

}  // namespace kelvaro
