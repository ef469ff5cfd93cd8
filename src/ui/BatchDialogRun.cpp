// The batch run: the save dialog's choices taken once, then every listed file
// loaded, rendered at full size with the main window's corrections, cut to the
// whole picture or the crop frame's share of it and written into the output
// folder, one file at a time, so that only one file's images are held at once.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>
#include <system_error>

#include "imageio/PhotoLoader.h"
#include "imageio/TiffName.h"
#include "processing/FullSizeSave.h"
#include "ui/FullSizeRenderHost.h"
#include "ui/InputWhileWaiting.h"
#include "ui/LocalFileName.h"
#include "ui/ModalQuestions.h"
#include "ui/MainWindow.h"
#include "ui/BatchDialog.h"
#include "ui/SaveChoicesDialog.h"

namespace kelvaro {

namespace {

// Input goes through between the render's column blocks, so that Cancel in the
// batch dialog is heard while a file renders; the dialog is modal, so nothing
// else in the program takes input meanwhile. The main window's status line is
// left to the run, which sums up the whole batch there.
class BatchRenderHost : public FullSizeRenderHost {
public:
    using FullSizeRenderHost::FullSizeRenderHost;

    void ProcessPendingMessages() override { QCoreApplication::processEvents(); }
};

QString Plural(int count, const QString& one, const QString& many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

}  // namespace

void BatchDialog::RunBatch() {
    if (BatchRunning || FileList.isEmpty() || !Window.PhotoLoaded() || !Window.SaveChoicesWindow) return;
    SaveChoicesDialog& save = *Window.SaveChoicesWindow;
    BatchIsTiff = IsTiffName(LocalFileName(FileList.first()));
    Window.PrepareSaveChoices(Window.Document->SixteenBitTiff(), BatchIsTiff);
    if (Window.Questions.ShowModal(save) != DialogAnswer::Confirmed) return;
    Batch16Bit = BatchIsTiff && save.Bits16Radio->isChecked();
    const BatchSaveChoices choices{save.CroppedAreaRadio->isChecked(), Batch16Bit, save.LzwRadio->isChecked(),
                                   save.QualityBox->value()};
    if (!CreateOutputFolder()) return;

    StartButton->setEnabled(false);
    ProcessAllCheck->setEnabled(false);
    AbortRequested = false;
    MetadataProblem.clear();
    int failed = 0;
    int i = 1;
    {
        FullSizeWorkScope scope{&Window.RefreshBlocked, &Window.SaveRunning, &BatchRunning};
        RunCursor.emplace();
        // Once Cancel is heard no further file is started.
        while (i <= FileCount && !AbortRequested) {
            StatusLabel->setText(QStringLiteral("Processing file %1 of %2").arg(i).arg(FileCount));
            if (!ProcessBatchFile(FileList[i - 1], InputFolder, OutputFolder, choices)) ++failed;
            if (FileAbandoned) break;
            ++i;
        }
        RunCursor.reset();
    }

    // Cancel during the last file comes too late to stop anything: the batch is done.
    const bool finished = i == FileCount + 1;
    QString message = finished ? QStringLiteral("Batch done, %1 files converted.").arg(FileCount)
                               : QStringLiteral("Batch aborted by user.");
    if (failed > 0)
        message += QStringLiteral("\n\n") + Plural(failed, QStringLiteral("file was"), QStringLiteral("files were")) +
                   QStringLiteral(" not written (see the error shown for each).");
    if (!MetadataProblem.isEmpty()) message += QStringLiteral("\n\nMetadata not copied: ") + MetadataProblem;
    Window.EndSaveDisplay();
    Window.StatusLabel->setText(finished ? QStringLiteral("Batch done") : QStringLiteral("Batch aborted"));
    Window.Questions.ShowMessage(this, message,
                                 failed > 0 || !MetadataProblem.isEmpty() ? MessageKind::Warning : MessageKind::Information);
    Answer(DialogAnswer::Confirmed);
}

bool BatchDialog::ProcessBatchFile(const QString& name, const QString& inputFolder, const QString& outputFolder,
                                  const BatchSaveChoices& choices) {
    // Shows "Processing file i of n" before the load, and hears Cancel.
    QCoreApplication::processEvents();
    const QString input = inputFolder + name;
    const QString output = outputFolder + name;
    FileAbandoned = AbortRequested;
    if (FileAbandoned) return true;
    QString failure;
    Window.StatusLabel->setText(QStringLiteral("Loading image..."));
    LoadedPhoto loaded = RunHearingInput([path = LocalFileName(input)] { return LoadPhoto(path); });
    // Cancel heard while the photo was decoded: its render has not begun, so it is not made.
    FileAbandoned = AbortRequested;
    if (FileAbandoned) return true;
    if (!loaded.ok()) {
        failure = QString::fromStdString(loaded.error);
    } else {
        FullSizeJob job;
        job.Photo = &loaded.image;
        job.PhotoPath = LocalFileName(input);
        job.OutputPath = LocalFileName(output);
        job.Format = OutputFormatFor(job.OutputPath, choices.SixteenBit, choices.Lzw, choices.Quality);
        job.RescaleToPhotoSize = RescaleCheck->isChecked();
        BatchRenderHost host(Window);
        failure = RenderAndSaveFromWindow(Window, host, job, choices.CropToFrame, input);
    }
    if (!failure.isEmpty()) {
        ShowFileError(failure);
        return false;
    }

    if (CopyMetadataCheck->isChecked()) {
        const Status started = Window.MetadataCopies
                                   ? Window.MetadataCopies->Start(LocalFileName(input), LocalFileName(output))
                                   : Status::Failure("no ExifTool");
        if (!started.ok() && MetadataProblem.isEmpty()) MetadataProblem = QString::fromStdString(started.error);
    }
    return true;
}

// The box is the user's to read: the hourglass steps aside while it shows.
void BatchDialog::ShowFileError(const QString& reason) {
    const bool busy = RunCursor.has_value();
    RunCursor.reset();
    Window.Questions.ShowMessage(this, QStringLiteral("File processing error.\n\n") + reason, MessageKind::Warning);
    if (busy && !AbortRequested) RunCursor.emplace();
}

// One level, beside the photos; an existing folder is used as it is.
bool BatchDialog::CreateOutputFolder() {
    const std::filesystem::path folder(LocalFileName(OutputFolder));
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (std::filesystem::is_directory(folder)) return true;
    QString reason = error ? QString::fromLocal8Bit(error.message().c_str()) : QStringLiteral("a file has its name");
    Window.Questions.ShowMessage(this, QStringLiteral("The output folder could not be created.\n\n") + OutputFolder +
                                          QStringLiteral(": ") + reason, MessageKind::Error);
    return false;
}

}  // namespace kelvaro
