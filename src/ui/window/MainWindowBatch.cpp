// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <memory>

#include "processing/PhotoJob.h"
#include "imageio/PhotoLoader.h"
#include "ui/window/ResultWriter.h"
#include "ui/window/BackgroundRender.h"
#include "ui/batch/BatchFolderScan.h"
#include "ui/common/ModalQuestions.h"
#include "ui/panels/StatusStrip.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/window/MainWindow.h"
#include "ui/window/ZoomAndSplit.h"
#include "ui/window/PhotoLensDetection.h"
#include "ui/batch/BatchDialog.h"
#include "ui/common/LocalFileName.h"
#include "ui/dialogs/SaveChoicesDialog.h"

namespace kelvaro {

void MainWindow::ConnectBatch() {
    connect(BatchButton, &QToolButton::clicked, this, [this] { OpenBatch(); });
}

// Not while a preview render or a save runs: the batch renders with the same
// engine, which must not change under a render in progress.
void MainWindow::OpenBatch() {
    if (CurrentActivity != WindowActivity::Idle || !PhotoLoaded() || !BatchWindow) return;
    Detection->Finish();
    // The batch has the cores to itself.
    PreviewRender->Stop();
    ZoomPart->Render().Stop();
    BatchWindow->PrepareForFolder(ScanBatchFolder(CurrentPhoto->Path), SetsLensFromPhotos());
    Questions.Ask(*BatchWindow);
    BatchWindow->ForgetFolder();
    RefreshPreview();
    ZoomPart->RenderZoomView();
}

ModalQuestions& MainWindow::BatchQuestions() { return Questions; }

std::optional<SaveChoices> MainWindow::AskSaveChoices(bool tiffOutput) {
    if (!PhotoLoaded() || !SaveChoicesWindow) return std::nullopt;
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), tiffOutput);
    if (Questions.Ask(*SaveChoicesWindow) != DialogAnswer::Confirmed) return std::nullopt;
    SaveChoices choices = SaveChoicesWindow->Chosen();
    choices.SixteenBit = tiffOutput && choices.SixteenBit;
    return choices;
}

// The window's status line is left to the run, which sums up the whole batch there.
void MainWindow::BeginBatch() { CurrentActivity = WindowActivity::Batch; }

void MainWindow::EndBatch(bool finished) {
    CurrentActivity = WindowActivity::Idle;
    Strip->EndWork();
    ShowStatus(finished ? QStringLiteral("Batch done") : QStringLiteral("Batch aborted"));
}

void MainWindow::ShowBatchStatus(const QString& text) { ShowStatus(text); }

void MainWindow::StartBatchFile(PhotoJob job, bool cropToFrame, std::function<void(const BatchFileOutcome&)> done) {
    const PhotoJob window = WindowJob(job.PhotoPath, job.OutputPath);
    job.Values = window.Values;
    job.ExifTool = window.ExifTool;
    // The window's camera stays for a photo that keeps the window's lens and names none.
    job.Lens.Camera = window.Lens.Camera;
    if (cropToFrame) {
        // Each photo's own automatic crop with "Auto" on: its lens, size and picture may
        // differ from the window's photo, so the window's frame would be the wrong one.
        if (CropControls->AutoCrop()) {
            job.Crop = CropRule::Automatic;
        } else {
            job.Crop = CropRule::Fixed;
            job.Frame = FrameOf(CurrentFramePart(), CurrentPhoto->Width(), CurrentPhoto->Height());
        }
    }
    Writer->StartBatchFile(job, LensIdQuestions(), std::move(done));
}

void MainWindow::StopBatchFile() { Writer->StopBatchFile(); }

}  // namespace kelvaro
