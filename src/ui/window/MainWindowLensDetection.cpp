// "Set lens and camera from each photo": what the loaded photo's EXIF data and
// picture say is applied once the load is done. ExifTool's LensID question may
// take a moment, so the detection runs beside the window: the photo shows at
// once, "After" asked for before it arrives renders with what is known, and the
// lens it finds renders again once it is applied.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <chrono>
#include <exception>

#include "processing/PhotoDetection.h"
#include "ui/common/BusyCursor.h"
#include "ui/common/LocalFileName.h"
#include "ui/panels/LensPanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/OptionsDialog.h"

namespace kelvaro {

namespace {

constexpr int kDetectionPollMilliseconds = 10;

}  // namespace

bool MainWindow::SetsLensFromPhotos() const { return Options().SetLensFromPhotos; }

LensIdReader* MainWindow::LensIdQuestions() {
    if (ExifTool.empty()) return nullptr;
    if (!LensIds) LensIds = std::make_unique<LensIdReader>(ExifTool);
    return LensIds.get();
}

void MainWindow::StartLensDetection(const QString& path, const CameraExif& camera, Bitmap preview,
                                    const QString& loadStatus) {
    DropPendingDetection();
    if (!SetsLensFromPhotos()) return;
    DetectionLoadStatus = loadStatus;
    DetectionStartChoices = CurrentLensChoices();
    if (!DetectionWatch) {
        DetectionWatch = new QTimer(this);
        DetectionWatch->setInterval(kDetectionPollMilliseconds);
        connect(DetectionWatch, &QTimer::timeout, this, [this] { ApplyPendingDetection(); });
    }
    // A photo without EXIF asks ExifTool nothing: its picture, not the last photo's lens,
    // chooses at once, before anything the user does next could be taken for its start.
    const bool withoutExif = camera.Make.empty() && camera.Model.empty();
    PendingDetection =
        std::async(withoutExif ? std::launch::deferred : std::launch::async,
                   [path = LocalFileName(path), camera, preview = std::move(preview), lens = LensControls->LensNumber(),
                    questions = LensIdQuestions()] {
                       const ImageBuffer pixels = preview.Pixels();
                       return DetectForPhoto(path, camera, lens, questions, preview ? &pixels : nullptr, true);
                   });
    if (withoutExif)
        ApplyPendingDetection();
    else
        DetectionWatch->start();
}

// The task still reads the window's LensID reader: it is waited for, and whatever
// it ended in is of no use any more.
void MainWindow::DropPendingDetection() {
    if (DetectionWatch) DetectionWatch->stop();
    if (!PendingDetection.valid()) return;
    try {
        PendingDetection.get();
    } catch (const std::exception&) {
    }
}

void MainWindow::FinishPendingDetection() {
    if (!PendingDetection.valid()) return;
    {
        BusyCursor busy;
        PendingDetection.wait();
    }
    ApplyPendingDetection();
}

void MainWindow::ApplyPendingDetection() {
    if (!PendingDetection.valid()) {
        if (DetectionWatch) DetectionWatch->stop();
        return;
    }
    // A deferred task (a photo without EXIF) runs here, on the window's thread.
    if (PendingDetection.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    DetectionWatch->stop();
    PhotoDetection found;
    try {
        found = PendingDetection.get();
    } catch (const std::exception& error) {
        // The photo keeps the lens it has; the line says why nothing was found.
        const QString text = QStringLiteral("The lens could not be read from the photo: ") +
                             QString::fromLocal8Bit(error.what());
        if (DetectionLoadStatus.isEmpty()) ShowStatus(text);
        Strip->Explain(text);
        return;
    }
    const DetectedSettings& detected = found.Settings;
    const bool applied = CurrentLensChoices() == DetectionStartChoices;
    if (applied) ApplyDetectedSettings(detected);

    std::string said = applied ? DescribeDetection(detected) : std::string();
    if (found.PictureExamined) {
        const std::string mismatch = LensKindMismatch(LensControls->LensNumber(), found.Picture);
        if (!mismatch.empty()) said += (said.empty() ? "" : ". ") + mismatch;
    }
    // A damaged photo's sentence stays on the line; what was detected goes into its tooltip.
    if (!said.empty()) {
        const QString text = QString::fromStdString(said);
        if (DetectionLoadStatus.isEmpty()) ShowStatus(text);
        Strip->Explain(text);
    }
    // Values the photo itself asked for are where its work starts, not a change to
    // save; a choice the user made meanwhile stays unsaved work.
    if (!applied) return;
    if (detected.Lens) ApplyPresetForLens();
    CurrentPhoto->MarkSaved(CurrentSavedState());
    emit LensDetected();
}

void MainWindow::ApplyDetectedSettings(const DetectedSettings& detected) {
    if (!detected.Any()) return;
    // A new lens brings its own default camera and focal range.
    if (detected.Lens && *detected.Lens != LensControls->LensNumber()) LensControls->ChooseLens(*detected.Lens - 1);
    if (detected.Camera && *detected.Camera != LensControls->Choices().CameraPosition)
        LensControls->ChooseCamera(*detected.Camera);
    if (detected.Focal) LensControls->OfferFocalLength(*detected.Focal);
}

}  // namespace kelvaro
