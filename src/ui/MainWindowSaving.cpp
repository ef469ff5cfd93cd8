// "Process && save": the photo rendered at full size with the corrections on
// screen, the whole result or the crop frame's part written as JPG or TIFF
// (complete or not at all), then the photo's metadata carried over by ExifTool.

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <exception>
#include <new>

#include "imageio/TiffName.h"
#include "processing/FullSizeSave.h"
#include "processing/OutputPlan.h"
#include "ui/BusyCursor.h"
#include "ui/ControlHelpers.h"
#include "ui/FullSizeRenderHost.h"
#include "ui/LocalFileName.h"
#include "ui/ModalQuestions.h"
#include "ui/SaveNaming.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/SaveChoicesDialog.h"

namespace kelvaro {

namespace {

constexpr int kMetadataPollMilliseconds = 200;

const QString kImageSaved = QStringLiteral("Image saved");

}  // namespace

void MainWindow::ConnectSaving() {
    connect(ProcessSaveButton, &QPushButton::clicked, this, [this] { ProcessAndSave(); });
    MetadataCopies = std::make_unique<MetadataCopier>();
    MetadataWatch = new QTimer(this);
    MetadataWatch->setInterval(kMetadataPollMilliseconds);
    connect(MetadataWatch, &QTimer::timeout, this, [this] { CollectMetadataCopies(); });
}

void MainWindow::ProcessAndSave() { WriteFullSizeResult(); }

void MainWindow::PrepareSaveChoices(bool source16Bit, bool tiffOutput) {
    if (!SaveChoicesWindow) return;
    if (OptionsWindow) {
        SaveChoicesWindow->QualitySlider->setValue(OptionsWindow->QualitySlider->value());
        SaveChoicesWindow->QualityBox->setValue(OptionsWindow->QualityBox->value());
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
    if (CurrentActivity != WindowActivity::Idle || !PhotoLoaded() || !SaveChoicesWindow) return false;
    const QString photo = CurrentPhoto->Path;
    const QString chosen = Questions.AskSaveFileName(this, SaveQuestionFor(photo, CurrentPhoto->IsTiff));
    if (chosen.isEmpty()) return false;
    const bool tiffOutput = IsTiffName(LocalFileName(chosen));
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), tiffOutput);
    if (Questions.ShowModal(*SaveChoicesWindow) != DialogAnswer::Confirmed) return false;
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

    QString failure;
    {
        BusyCursor busy;
        ActivityScope saving(CurrentActivity, WindowActivity::Saving);
        FullSizeRenderHost host(*this);
        failure = RenderAndSaveWithProgress(host, job, SaveChoicesWindow->CroppedAreaRadio->isChecked(), chosen);
    }
    EndSaveDisplay();
    if (!failure.isEmpty()) {
        StatusLabel->setText(QStringLiteral("Image not saved"));
        Questions.ShowMessage(this, QStringLiteral("The image was not saved.\n\n") + failure, MessageKind::Error);
        return false;
    }

    StartMetadataCopy(photo, chosen);
    CurrentPhoto->MarkSaved(CurrentSavedState());
    if (CurrentPhoto->RenderedSignature != CurrentParameterSignature()) RefreshPreview();
    return true;
}

// "Processing...." and the progress bar are shown meanwhile.
QString MainWindow::RenderAndSaveWithProgress(RenderHost& host, FullSizeJob job, bool cropToFrame,
                                              const QString& subject) {
    if (cropToFrame) job.Crop = FrameCropFor(job.Photo->Width(), job.Photo->Height());
    StatusLabel->setText(QStringLiteral("Processing...."));
    ProgressBar->show();
    StatusFrame->hide();
    try {
        const SaveOutcome outcome = RenderAndSave(*Model, host, job);
        return outcome.status.ok() ? QString() : QString::fromStdString(outcome.status.error);
    } catch (const std::bad_alloc&) {
        return subject + QStringLiteral(": not enough memory for the full-size result");
    } catch (const std::exception& error) {
        return subject + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    }
}

void MainWindow::EndSaveDisplay() {
    ProgressBar->setValue(0);
    ProgressBar->hide();
    StatusFrame->show();
}

void MainWindow::StartMetadataCopy(const QString& photo, const QString& output) {
    LastSavedPath = output;
    StatusLabel->setText(kImageSaved);
    StatusLabel->setToolTip(QString());
    const Status started = MetadataCopies ? MetadataCopies->Start(LocalFileName(photo), LocalFileName(output))
                                          : Status::Failure("Metadata not copied: no ExifTool");
    if (!started.ok()) {
        ShowMetadataNotCopied(QString::fromStdString(started.error));
        return;
    }
    MetadataWatch->start();
}

// The status line is narrow: the reason goes into its tooltip.
void MainWindow::ShowMetadataNotCopied(const QString& reason) {
    StatusLabel->setText(QStringLiteral("Image saved, metadata not copied"));
    StatusLabel->setToolTip(reason);
}

// A copy that fails after the save has been reported still shows, as long as
// the status line speaks of that save.
void MainWindow::CollectMetadataCopies() {
    if (!MetadataCopies) return;
    // Asked first: a copy ending in between is then still taken next time.
    const bool allEnded = MetadataCopies->Running() == 0;
    for (const MetadataCopyResult& copy : MetadataCopies->TakeFinished()) {
        if (!copy.succeeded && copy.output == LocalFileName(LastSavedPath) && StatusLabel->text() == kImageSaved)
            ShowMetadataNotCopied(QString::fromStdString(copy.message));
    }
    if (allEnded) MetadataWatch->stop();
}

}  // namespace kelvaro
