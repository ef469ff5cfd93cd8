// "Process && save": the photo rendered at full size with the corrections on
// screen, the whole result or the crop frame's part written as JPG or TIFF
// with the photo's metadata copied in by ExifTool, complete or not at all.

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <exception>
#include <new>

#include "imageio/TiffName.h"
#include "processing/FullSizeSave.h"
#include "processing/OutputPlan.h"
#include "ui/BusyCursor.h"
#include "ui/ControlHelpers.h"
#include "ui/BackgroundRender.h"
#include "ui/InputWhileWaiting.h"
#include "ui/LocalFileName.h"
#include "ui/ModalQuestions.h"
#include "ui/SaveNaming.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/SaveChoicesDialog.h"

namespace kelvaro {

// ExifTool is looked up once, here, and RenderAndSaveWithProgress copies it into each job.
void MainWindow::ConnectSaving() {
    connect(ProcessSaveButton, &QPushButton::clicked, this, [this] { ProcessAndSave(); });
    ExifTool = FindExifTool();
}

void MainWindow::ProcessAndSave() { WriteFullSizeResult(); }

// Copies the option defaults into the save dialog before it is shown. Without an OptionsWindow,
// only the panel is switched.
void MainWindow::PrepareSaveChoices(bool source16Bit, bool tiffOutput) {
    if (!SaveChoicesWindow) return;
    if (OptionsWindow) {
        SaveChoicesWindow->QualitySlider->setValue(OptionsWindow->QualitySlider->value());
        SaveChoicesWindow->QualityBox->setValue(OptionsWindow->QualityBox->value());
        // "As original" takes the bit depth from the source. For example, a 16-bit TIFF gives
        // sixteen checked and eight unchecked; otherwise the 8-bit and 16-bit choices are copied
        // as they are.
        const bool eight =
            OptionsWindow->AsOriginalRadio->isChecked() ? !source16Bit : OptionsWindow->Bits8Radio->isChecked();
        const bool sixteen =
            OptionsWindow->AsOriginalRadio->isChecked() ? source16Bit : OptionsWindow->Bits16Radio->isChecked();
        SetGroupStates(SaveChoicesWindow->BitsGroup,
                       {{SaveChoicesWindow->Bits8Radio, eight}, {SaveChoicesWindow->Bits16Radio, sixteen}});
        SetGroupStates(SaveChoicesWindow->CompressionGroup,
                       {{SaveChoicesWindow->LzwRadio, OptionsWindow->LzwRadio->isChecked()},
                        {SaveChoicesWindow->NoCompressionRadio, OptionsWindow->NoCompressionRadio->isChecked()}});
    }
    SaveChoicesWindow->ShowPanelFor(tiffOutput);
}

bool MainWindow::WriteFullSizeResult() {
    // Returns false without a message when another activity is running, no photo is loaded or
    // there is no save dialog.
    if (CurrentActivity != WindowActivity::Idle || !PhotoLoaded() || !SaveChoicesWindow) return false;
    const QString photo = CurrentPhoto->Path;
    const QString chosen = Questions.AskSaveFileName(this, SaveQuestionFor(photo, CurrentPhoto->IsTiff));
    // An empty name means the file dialog was cancelled.
    if (chosen.isEmpty()) return false;
    const bool tiffOutput = IsTiffName(LocalFileName(chosen));
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), tiffOutput);
    if (Questions.ShowModal(*SaveChoicesWindow) != DialogAnswer::Confirmed) return false;
    // Only the first refusal is shown.
    const OutputPlan plan = PlanOutputs({{LocalFileName(photo), LocalFileName(chosen)}});
    if (!plan.Refusals.empty()) {
        Questions.ShowMessage(
            this, QStringLiteral("The image was not saved.\n\n") + QString::fromStdString(plan.Refusals.front()));
        StatusLabel->setText(QStringLiteral("Image not saved"));
        return false;
    }

    FullSizeJob job;
    job.Photo = &CurrentPhoto->Photo;
    job.PhotoPath = LocalFileName(photo);
    job.OutputPath = LocalFileName(chosen);
    job.Format = OutputFormatFor(job.OutputPath, SaveChoicesWindow->Bits16Radio->isChecked(),
                                 SaveChoicesWindow->LzwRadio->isChecked(), SaveChoicesWindow->QualityBox->value());
    job.ShowProgress = true;
    job.CopyMetadata = true;
    job.Values = CurrentCorrections();
    // The lens is chosen from the correction values and the full photo size.
    job.Lens = Lenses.For(job.Values, job.Photo->Width(), job.Photo->Height());

    // The save has the cores to itself; the previews ask again once it is written.
    PreviewRender->Stop();
    ZoomRender->Stop();
    // Declared outside the block, so the result outlives the busy cursor and the Saving activity.
    WindowSaveOutcome saved;
    {
        // The cursor and the Saving activity end at the closing brace, before RefreshPreview runs.
        // RefreshPreview returns at once while the activity is Saving, so this order is needed.
        BusyCursor busy;
        ActivityScope saving(CurrentActivity, WindowActivity::Saving);
        saved = RenderAndSaveWithProgress(job, ProgressToBar(), SaveChoicesWindow->CroppedAreaRadio->isChecked(), chosen);
    }
    EndSaveDisplay();
    // Both outcomes restart the previews stopped above; only success marks the photo as saved.
    if (!saved.Failure.isEmpty()) {
        RefreshPreview();
        RenderZoomView();
        StatusLabel->setText(QStringLiteral("Image not saved"));
        Questions.ShowMessage(this, QStringLiteral("The image was not saved.\n\n") + saved.Failure, MessageKind::Error);
        return false;
    }

    ShowSaved(saved.MetadataProblem);
    CurrentPhoto->MarkSaved(CurrentSavedState());
    RefreshPreview();
    RenderZoomView();
    return true;
}

RenderControl MainWindow::ProgressToBar() const {
    RenderControl control;
    // The callback posts each percentage with a queued call, so the bar is updated through its own
    // thread's event loop, whichever thread reports.
    control.Progress = [bar = ProgressBar](int percent) {
        QMetaObject::invokeMethod(bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
    };
    return control;
}

// "Processing...." and the progress bar are shown meanwhile; the metadata
// goes into the result before it appears, so a result never lacks it unsaid.
WindowSaveOutcome MainWindow::RenderAndSaveWithProgress(FullSizeJob job, const RenderControl& control,
                                                        bool cropToFrame, const QString& subject,
                                                        InputDuringSave input) {
    job.ExifTool = ExifTool;
    // The frame's crop is computed for the full photo size, not the preview size.
    if (cropToFrame) job.Crop = FrameCropFor(job.Photo->Width(), job.Photo->Height());
    StatusLabel->setText(QStringLiteral("Processing...."));
    ProgressBar->show();
    StatusFrame->hide();
    try {
        // Heard lets every event through while the save runs; otherwise user input is held back.
        const SaveOutcome outcome =
            RunHearingInput([&] { return RenderAndSave(job, control); },
                            input == InputDuringSave::Heard ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (!outcome.status.ok()) return {QString::fromStdString(outcome.status.error), QString()};
        return {QString(), QString::fromStdString(outcome.MetadataProblem)};
    } catch (const std::bad_alloc&) {
        return {subject + QStringLiteral(": not enough memory for the full-size result"), QString()};
    } catch (const std::exception& error) {
        return {subject + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()), QString()};
    }
}

// Resets the bar to 0 and hides it, so the next save starts from an empty bar.
void MainWindow::EndSaveDisplay() {
    ProgressBar->setValue(0);
    ProgressBar->hide();
    StatusFrame->show();
}

// The status line is narrow: the reason goes into its tooltip.
void MainWindow::ShowSaved(const QString& metadataProblem) {
    // The label text stays short; ShowSaved's tooltip carries the metadata problem and is cleared
    // when there is none.
    StatusLabel->setText(metadataProblem.isEmpty() ? QStringLiteral("Image saved")
                                                   : QStringLiteral("Image saved, metadata not copied"));
    StatusLabel->setToolTip(metadataProblem);
}

}  // namespace kelvaro
