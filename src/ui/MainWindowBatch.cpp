// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/BackgroundRender.h"
#include "processing/LensChoice.h"
#include "processing/PhotoDetection.h"
#include "ui/BatchFolderScan.h"
#include "ui/InputWhileWaiting.h"
#include "ui/ModalQuestions.h"
#include "ui/MainWindow.h"
#include "ui/BatchDialog.h"
#include "ui/LocalFileName.h"
#include "ui/SaveChoicesDialog.h"

namespace kelvaro {

void MainWindow::ConnectBatch() {
    connect(BatchButton, &QToolButton::clicked, this, [this] { OpenBatch(); });
}

// Not while a preview render or a save runs: the batch renders with the same
// engine, which must not change under a render in progress.
void MainWindow::OpenBatch() {
    if (CurrentActivity != WindowActivity::Idle || !PhotoLoaded() || !BatchWindow) return;
    // The batch has the cores to itself.
    PreviewRender->Stop();
    ZoomRender->Stop();
    BatchWindow->PrepareForFolder(ScanBatchFolder(CurrentPhoto->Path));
    BatchWindow->DetectLensCheck->setChecked(SetsLensFromPhotos());
    Questions.ShowModal(*BatchWindow);
    BatchWindow->ForgetFolder();
    RefreshPreview();
    RenderZoomView();
}

ModalQuestions& MainWindow::BatchQuestions() { return Questions; }

std::optional<BatchSaveChoices> MainWindow::AskBatchSaveChoices(bool tiffOutput) {
    if (!PhotoLoaded() || !SaveChoicesWindow) return std::nullopt;
    SaveChoicesDialog& save = *SaveChoicesWindow;
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), tiffOutput);
    if (Questions.ShowModal(save) != DialogAnswer::Confirmed) return std::nullopt;
    return BatchSaveChoices{save.CroppedAreaRadio->isChecked(), tiffOutput && save.Bits16Radio->isChecked(),
                            save.LzwRadio->isChecked(), save.QualityBox->value()};
}

// The window's status line is left to the run, which sums up the whole batch there.
void MainWindow::BeginBatch() { CurrentActivity = WindowActivity::Batch; }

void MainWindow::EndBatch(bool finished) {
    CurrentActivity = WindowActivity::Idle;
    EndSaveDisplay();
    StatusLabel->setText(finished ? QStringLiteral("Batch done") : QStringLiteral("Batch aborted"));
}

void MainWindow::ShowBatchStatus(const QString& text) { StatusLabel->setText(text); }

WindowSaveOutcome MainWindow::RenderAndSaveForBatch(FullSizeJob job, bool cropToFrame, const QString& subject,
                                                    const LoadedPhoto* lensFrom) {
    Corrections values = CurrentCorrections();
    if (lensFrom) {
        const int windowLens = values.LensPosition + 1;
        const PhotoDetection found = RunHearingInput(
            [&] { return DetectForPhoto(job.PhotoPath, *lensFrom, windowLens, LensIdQuestions(), nullptr); });
        const DetectedSettings& detected = found.Settings;
        if (detected.Any()) {
            LensChoice choice{LensInUse(detected, windowLens), detected.Camera,
                              detected.Focal.value_or(values.FocalLength)};
            // The window's own lens keeps the window's camera unless the photo names one.
            if (!detected.Lens && !detected.Camera) choice.Camera = values.CameraPosition;
            LensModel tables;
            values = PrepareLensChoice(tables, values, choice);
        }
    }
    // The file renders on a worker thread while the window hears input, so that Cancel
    // is heard at once whatever the file's step (render, encode, ExifTool). The batch
    // dialog is modal: the values cannot change meanwhile, and one snapshot serves the
    // whole file. Progress reaches the bar on the window's own thread.
    job.Values = values;
    job.Lens = Lenses.For(values, job.Photo->Width(), job.Photo->Height());
    return RenderAndSaveWithProgress(job, ProgressToBar(), cropToFrame, subject, InputDuringSave::Heard);
}

}  // namespace kelvaro
