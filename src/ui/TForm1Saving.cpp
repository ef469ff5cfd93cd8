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

#include "imageio/TiffName.h"
#include "processing/FullSizeSave.h"
#include "ui/BusyCursor.h"
#include "ui/ControlHelpers.h"
#include "ui/FullSizeRenderHost.h"
#include "ui/LocalFileName.h"
#include "ui/ModalQuestions.h"
#include "ui/SaveNaming.h"
#include "ui/TForm1.h"
#include "ui/TFormOptions.h"
#include "ui/TSaveForm.h"

namespace kelvaro {

namespace {

// While a metadata copy runs, the watch timer checks for finished copies every 200 milliseconds.
constexpr int kMetadataPollMilliseconds = 200;

// The status text and the check in CollectMetadataCopies share this text, so once another message
// replaces it, a late copy failure no longer shows.
const QString kImageSaved = QStringLiteral("Image saved");

}  // namespace

void TForm1::ConnectSaving() {
    connect(BitBtn2, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    // StartMetadataCopy and CollectMetadataCopies use the copier and timer created here, so this
    // must run before any save.
    MetadataCopies = std::make_unique<MetadataCopier>();
    MetadataWatch = new QTimer(this);
    MetadataWatch->setInterval(kMetadataPollMilliseconds);
    connect(MetadataWatch, &QTimer::timeout, this, [this] { CollectMetadataCopies(); });
}

void TForm1::SpeedButton4Click() { ProcessAndSave(); }

void TForm1::PrepareSaveForm(bool source16Bit, bool tiffOutput) {
    if (!SaveForm) return;
    if (FormOptions) {
        SaveForm->QualityTrack->setValue(FormOptions->QualityTrack->value());
        SaveForm->QualitySpin->setValue(FormOptions->QualitySpin->value());
        // With "As original" chosen in Options, the bit depth follows the source: a 16-bit source
        // gives 16, and any other source gives 8. Otherwise the Options choice is copied.
        const bool eight = FormOptions->RadioOriginal->isChecked() ? !source16Bit : FormOptions->Radio8->isChecked();
        const bool sixteen = FormOptions->RadioOriginal->isChecked() ? source16Bit : FormOptions->Radio16->isChecked();
        SetGroupStates(SaveForm->BitsGroup, {{SaveForm->Radio8, eight}, {SaveForm->Radio16, sixteen}});
        SetGroupStates(SaveForm->CompressionGroup, {{SaveForm->RadioLZW, FormOptions->RadioLZW->isChecked()},
                                                    {SaveForm->RadioNone, FormOptions->RadioNone->isChecked()}});
    }
    SaveForm->ShowPanelFor(tiffOutput);
}

bool TForm1::ProcessAndSave() {
    // Nothing happens and false is returned while a refresh or save is running, with no photo
    // loaded, or without a save dialog.
    if (RefreshBusy || SaveRunning || !PhotoLoaded() || !SaveForm) return false;
    const QString photo = QString::fromStdString(Lens->SourceFileName);
    const QString chosen = Questions.AskSaveFileName(this, SaveQuestionFor(photo, SourceIsTiff));
    if (chosen.isEmpty()) return false;
    // Whether the chosen name is a TIFF name decides which panel the save dialog shows.
    const bool tiffOutput = IsTiffName(LocalFileName(chosen));
    PrepareSaveForm(Source16Bit, tiffOutput);
    if (Questions.ShowModal(*SaveForm) != mrOk) return false;

    FullSizeJob job;
    job.Photo = &SourceImage;
    job.PhotoPath = LocalFileName(photo);
    job.OutputPath = LocalFileName(chosen);
    // Bit depth, compression and quality are read from the save dialog only after it returned OK.
    job.Format = OutputFormatFor(job.OutputPath, SaveForm->Radio16->isChecked(), SaveForm->RadioLZW->isChecked(),
                                 SaveForm->QualitySpin->value());
    job.ShowProgress = true;

    QString failure;
    {
        // The cursor, the work scope and the render host live only for the render. Leaving this
        // block drops them before the progress bar is hidden or any message box appears.
        BusyCursor busy;
        FullSizeWorkScope scope{&RefreshBlocked, &SaveRunning};
        FullSizeRenderHost host(*this, SaveForm->RadioCrop->isChecked());
        // An empty string means success; otherwise it holds the reason shown to the user.
        failure = RenderAndSaveFromWindow(*Lens, host, job, chosen);
    }
    EndSaveDisplay();
    if (!failure.isEmpty()) {
        Label1->setText(QStringLiteral("Image not saved"));
        Questions.ShowMessage(this, QStringLiteral("The image was not saved.\n\n") + failure);
        return false;
    }

    // Metadata copying starts only after a successful write; the timer collects its outcome later.
    StartMetadataCopy(photo, chosen);
    // Recording the saved state makes UnsavedWork false until the corrections or crop change
    // again.
    Lens->SavedSignature = CurrentSavedState();
    // The preview is redrawn only if the parameters changed since it was last rendered.
    if (Lens->RenderedSignature != CurrentParameterSignature()) RadioOriginalChange();
    return true;
}

void TForm1::EndSaveDisplay() {
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    Panel4->show();
}

void TForm1::StartMetadataCopy(const QString& photo, const QString& output) {
    // The path is remembered so that a late metadata failure is matched to this save only.
    LastSavedPath = output;
    Label1->setText(kImageSaved);
    // Clearing the tooltip drops any reason left from an earlier failed copy.
    Label1->setToolTip(QString());
    const Status started = MetadataCopies ? MetadataCopies->Start(LocalFileName(photo), LocalFileName(output))
                                          : Status::Failure("Metadata not copied: no ExifTool");
    if (!started.ok()) {
        ShowMetadataNotCopied(QString::fromStdString(started.error));
        return;
    }
    // Polling starts only when a copy was actually started.
    MetadataWatch->start();
}

// The status line is narrow: the reason goes into its tooltip.
void TForm1::ShowMetadataNotCopied(const QString& reason) {
    Label1->setText(QStringLiteral("Image saved, metadata not copied"));
    Label1->setToolTip(reason);
}

// A copy that fails after the save has been reported still shows, as long as
// the status line speaks of that save.
void TForm1::CollectMetadataCopies() {
    if (!MetadataCopies) return;
    // Asked first: a copy ending in between is then still taken next time.
    const bool allEnded = MetadataCopies->Running() == 0;
    // Each finished copy is taken once. Only a failure for the last saved file changes the label,
    // and only while the status still reads the plain saved text. Failures for older saves are
    // dropped.
    for (const MetadataCopyResult& copy : MetadataCopies->TakeFinished()) {
        if (!copy.succeeded && copy.output == LocalFileName(LastSavedPath) && Label1->text() == kImageSaved)
            ShowMetadataNotCopied(QString::fromStdString(copy.message));
    }
    // Polling stops only if nothing was running when asked; otherwise the next tick collects
    // again.
    if (allEnded) MetadataWatch->stop();
}

}  // namespace kelvaro
