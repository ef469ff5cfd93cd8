// The window's results: "Process && save" of the photo on screen, and the batch
// dialog's view of the window as it writes a folder's photos one by one.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <exception>
#include <memory>
#include <new>

#include "imageio/PhotoLoader.h"
#include "imageio/TiffName.h"
#include "processing/FullSizeSave.h"
#include "processing/OutputPlan.h"
#include "processing/PhotoJob.h"
#include "ui/batch/BatchDialog.h"
#include "ui/batch/BatchFolderScan.h"
#include "ui/batch/BatchOutputSettings.h"
#include "ui/settings/WindowSettings.h"
#include "ui/common/LocalFileName.h"
#include "ui/common/ModalQuestions.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/dialogs/SaveNaming.h"
#include "ui/panels/ControlHelpers.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/window/BackgroundRender.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhotoLensDetection.h"
#include "ui/window/ResultWriter.h"
#include "ui/window/ZoomAndSplit.h"

namespace kelvaro {

// "Process && save": the photo rendered at full size with the corrections on
// screen, the whole result or the crop frame's part written as JPG or TIFF
// with the photo's metadata copied in by ExifTool, complete or not at all.
void MainWindow::ConnectSaving() {
    connect(ProcessSaveButton, &QPushButton::clicked, this, [this] { ProcessAndSave(); });
    ExifTool = FindExifTool();
}

void MainWindow::ProcessAndSave() { WriteFullSizeResult({}); }

void MainWindow::PrepareSaveChoices(bool source16Bit, OutputKinds kinds) {
    if (!SaveChoicesWindow) return;
    if (OptionsWindow) SaveChoicesWindow->TakeDefaults(OptionsWindow->Chosen().Save, source16Bit);
    SaveChoicesWindow->ShowPanelsFor(kinds.Jpg, kinds.Tiff);
}

bool MainWindow::WriteFullSizeResult(std::function<void()> written) {
    if (CurrentActivity != WindowActivity::Idle || !PhotoLoaded() || !SaveChoicesWindow) return false;
    Detection->Finish();
    const QString photo = CurrentPhoto->Path;
    const QString chosen = Questions.AskSaveFileName(this, SaveQuestionFor(photo, CurrentPhoto->IsTiff));
    if (chosen.isEmpty()) return false;
    const bool tiffOutput = IsTiffName(LocalFileName(chosen));
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), {!tiffOutput, tiffOutput});
    if (Questions.Ask(*SaveChoicesWindow) != DialogAnswer::Confirmed) return false;
    const OutputPlan plan = PlanOutputs({{LocalFileName(photo), LocalFileName(chosen)}});
    if (!plan.Refusals.empty()) {
        Questions.ShowMessage(
            this, QStringLiteral("The image was not saved.\n\n") + QString::fromStdString(plan.Refusals.front()));
        ShowStatus(QStringLiteral("Image not saved"));
        return false;
    }

    // The corrections on screen, with the frame as it stands: with "Auto" the render has
    // laid it over this photo's automatic crop.
    PhotoJob job = WindowJob(LocalFileName(photo), LocalFileName(chosen));
    const SaveChoices choices = SaveChoicesWindow->Chosen();
    job.Format = OutputFormatFor(job.OutputPath, choices.SixteenBit, choices.Lzw, choices.Quality);
    if (choices.CropToFrame) {
        // With "Auto" the job works out the photo's automatic crop itself, the rectangle the
        // frame shows once its render is in; a save asked for before that cuts it all the same.
        job.Crop = CropControls->AutoCrop() ? CropRule::Automatic : CropRule::Fixed;
        job.Frame = FrameOf(CurrentFramePart(), CurrentPhoto->Width(), CurrentPhoto->Height());
    }
    job.ShowProgress = true;
    job.CopyMetadata = true;

    // The save has the cores to itself; the previews ask again once it is written.
    PreviewRender->Stop();
    ZoomPart->Render().Stop();
    // The work as it stands now is what the file holds, whatever is touched meanwhile.
    const std::string savedState = CurrentSavedState();
    CurrentActivity = WindowActivity::Saving;
    JobCursor.emplace();
    Writer->Save(job, CurrentPhoto->Photo, CurrentPhoto->Camera, CurrentPhoto->Said, chosen, LensIdQuestions(),
                 [this, savedState, written = std::move(written)](const WindowSaveOutcome& saved) {
                     SaveEnded(saved, savedState, written);
                 });
    return true;
}

bool MainWindow::Writing() const { return Writer->Writing(); }

void MainWindow::SaveEnded(const WindowSaveOutcome& saved, const std::string& savedState,
                           const std::function<void()>& written) {
    CurrentActivity = WindowActivity::Idle;
    JobCursor.reset();
    Strip->EndWork();
    RefreshPreview();
    ZoomPart->RenderZoomView();
    if (!saved.Failure.isEmpty()) {
        ShowStatus(QStringLiteral("Image not saved"));
        Questions.ShowMessage(this, QStringLiteral("The image was not saved.\n\n") + saved.Failure, MessageKind::Error);
        return;
    }
    ShowSaved(saved);
    CurrentPhoto->MarkSaved(savedState);
    if (written) written();
}

PhotoJob MainWindow::WindowJob(const std::string& photo, const std::string& output) const {
    PhotoJob job;
    job.PhotoPath = photo;
    job.OutputPath = output;
    job.Values = CurrentCorrections();
    job.Lens.Camera = job.Values.CameraPosition;
    job.ExifTool = ExifTool;
    return job;
}

// The status line is narrow: the reasons go into its tooltip. A damaged photo's result says
// so as kelvaro-cli's warning does, in the same words.
void MainWindow::ShowSaved(const WindowSaveOutcome& saved) {
    QString text = QStringLiteral("Image saved");
    if (!saved.Damage.isEmpty()) text += QStringLiteral(" from a damaged photo");
    if (!saved.MetadataProblem.isEmpty()) text += QStringLiteral(", metadata not copied");
    ShowStatus(text);
    QStringList reasons;
    for (const QString& reason : {saved.Damage, saved.MetadataProblem})
        if (!reason.isEmpty()) reasons << reason;
    Strip->Explain(reasons.join(u'\n'));
}

// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.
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
    const BatchFolder folder = ScanBatchFolder(CurrentPhoto->Path);
    QStringList photos;
    for (const QString& name : folder.FileList) photos << folder.InputFolder + name;
    const QString settings = WindowSettingsPath(SettingsPath);
    BatchWindow->PrepareQueue(photos, LoadBatchOutput(settings), SetsLensFromPhotos());
    Questions.Ask(*BatchWindow);
    StoreBatchOutput(settings, BatchWindow->OutputChoices());
    BatchWindow->ForgetQueue();
    RefreshPreview();
    ZoomPart->RenderZoomView();
}

ModalQuestions& MainWindow::BatchQuestions() { return Questions; }

std::optional<SaveChoices> MainWindow::AskSaveChoices(OutputKinds kinds) {
    if (!PhotoLoaded() || !SaveChoicesWindow) return std::nullopt;
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), kinds);
    if (Questions.Ask(*SaveChoicesWindow) != DialogAnswer::Confirmed) return std::nullopt;
    SaveChoices choices = SaveChoicesWindow->Chosen();
    choices.SixteenBit = kinds.Tiff && choices.SixteenBit;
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
