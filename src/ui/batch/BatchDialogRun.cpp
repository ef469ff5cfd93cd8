// The batch run: the save dialog's choices taken once, then every listed file
// loaded, rendered at full size with the main window's corrections, cut to the
// whole picture or the crop frame's share of it and written into the output
// folder, one file at a time beside the window; each file's end starts the next.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <system_error>

#include "imageio/AtomicFileWrite.h"
#include "imageio/TiffName.h"
#include "processing/OutputPlan.h"
#include "ui/common/LocalFileName.h"
#include "ui/common/ModalQuestions.h"
#include "ui/batch/BatchDialog.h"

namespace kelvaro {

namespace {

// The planner's sentence about this photo, which begins with its name (another
// photo's sentence may name it further on).
std::string PlanRefusalFor(const OutputPlan& plan, const std::string& input) {
    for (const std::string& refusal : plan.Refusals)
        if (refusal.starts_with(input + ": ")) return refusal;
    return input + ": its result would replace a photo of this batch";
}

QString Plural(int count, const QString& one, const QString& many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

}  // namespace

void BatchDialog::RunBatch() {
    if (BatchRunning || FileList.isEmpty()) return;
    BatchIsTiff = IsTiffName(LocalFileName(FileList.first()));
    const std::optional<SaveChoices> chosen = Host.AskSaveChoices(BatchIsTiff);
    if (!chosen) return;
    Batch16Bit = chosen->SixteenBit;
    if (!CreateOutputFolder()) return;

    StartButton->setEnabled(false);
    ProcessAllCheck->setEnabled(false);
    AbortRequested = false;
    MetadataProblem.clear();
    DamageWarnings.clear();
    Progress = RunProgress{};
    Progress.Choices = *chosen;
    // Every result planned before the first is written: none may land on a photo of the run.
    std::vector<PlannedWrite> wanted;
    for (const QString& name : FileList)
        wanted.push_back({LocalFileName(InputFolder + name), LocalFileName(OutputFolder + name)});
    Progress.Plan = PlanOutputs(wanted);
    for (const PlannedWrite& write : Progress.Plan.Writes) Progress.Allowed.insert(write.Input);
    BatchRunning = true;
    Host.BeginBatch();
    RunCursor.emplace();
    StartNextFile();
}

// One file at a time, so that only one file's images are held at once; once Cancel
// is heard no further file is started.
void BatchDialog::StartNextFile() {
    while (Progress.Next <= FileCount && !AbortRequested) {
        StatusLabel->setText(QStringLiteral("Processing file %1 of %2").arg(Progress.Next).arg(FileCount));
        const std::string input = LocalFileName(InputFolder + FileList[Progress.Next - 1]);
        if (!Progress.Allowed.count(input)) {
            ShowFileError(QString::fromStdString(PlanRefusalFor(Progress.Plan, input)));
            ++Progress.Failed;
            ++Progress.Next;
            continue;
        }
        // The window's line no longer speaks of the file before.
        Host.ShowBatchStatus(QStringLiteral("Loading image..."));
        // The file begins once the window has shown its number and heard a Cancel.
        QMetaObject::invokeMethod(
            this, [this, input] { BeginFile(input); }, Qt::QueuedConnection);
        return;
    }
    FinishRun();
}

void BatchDialog::BeginFile(const std::string& input) {
    if (AbortRequested) {
        FinishRun();
        return;
    }
    PhotoJob job;
    job.PhotoPath = input;
    job.OutputPath = LocalFileName(OutputFolder + FileList[Progress.Next - 1]);
    job.Format =
        OutputFormatFor(job.OutputPath, Progress.Choices.SixteenBit, Progress.Choices.Lzw, Progress.Choices.Quality);
    job.RescaleToPhotoSize = RescaleCheck->isChecked();
    job.CopyMetadata = CopyMetadataCheck->isChecked();
    // Made durable together once the run has ended: a wait for the disk per file costs more than the file.
    job.SyncToDisk = false;
    const bool ownLens = DetectLensCheck->isChecked();
    job.Lens.LensFromPhoto = job.Lens.CameraFromPhoto = job.Lens.FocalFromPhoto = ownLens;
    Host.StartBatchFile(std::move(job), Progress.Choices.CropToFrame,
                        [this](const BatchFileOutcome& outcome) { FileEnded(outcome); });
}

void BatchDialog::FileEnded(const BatchFileOutcome& outcome) {
    if (outcome.Abandoned) {
        FinishRun();
        return;
    }
    const WindowSaveOutcome& saved = outcome.Saved;
    if (MetadataProblem.isEmpty()) MetadataProblem = saved.MetadataProblem;
    if (!saved.Damage.isEmpty()) DamageWarnings << saved.Damage;
    if (saved.Failure.isEmpty()) {
        ++Progress.Written;
    } else {
        ShowFileError(saved.Failure);
        ++Progress.Failed;
    }
    ++Progress.Next;
    StartNextFile();
}

void BatchDialog::FinishRun() {
    RunCursor.reset();
    BatchRunning = false;
    const Status synced = SyncFileSystem(LocalFileName(OutputFolder));

    // Cancel during the last file comes too late to stop anything: the batch is done.
    const bool finished = Progress.Next == FileCount + 1;
    const int failed = Progress.Failed;
    // Refused photos are not converted: the count says what was written.
    QString message = finished ? QStringLiteral("Batch done, %1 files converted.").arg(Progress.Written)
                               : QStringLiteral("Batch aborted by user.");
    if (failed > 0)
        message += QStringLiteral("\n\n") + Plural(failed, QStringLiteral("file was"), QStringLiteral("files were")) +
                   QStringLiteral(" not written (see the error shown for each).");
    if (!DamageWarnings.isEmpty())
        message += QStringLiteral("\n\nWarning: ") + DamageWarnings.join(QStringLiteral("\nWarning: "));
    if (!MetadataProblem.isEmpty()) message += QStringLiteral("\n\n") + MetadataProblem;
    if (!synced.Ok()) message += QStringLiteral("\n\n") + QString::fromStdString(synced.Error);
    Host.EndBatch(finished);
    Host.BatchQuestions().ShowMessage(
        this, message,
        failed > 0 || !MetadataProblem.isEmpty() || !DamageWarnings.isEmpty() || !synced.Ok()
            ? MessageKind::Warning
            : MessageKind::Information);
    Answer(DialogAnswer::Confirmed);
}

// The box is the user's to read: the hourglass steps aside while it shows.
void BatchDialog::ShowFileError(const QString& reason) {
    const bool busy = RunCursor.has_value();
    RunCursor.reset();
    Host.BatchQuestions().ShowMessage(this, QStringLiteral("File processing error.\n\n") + reason,
                                      MessageKind::Warning);
    if (busy && !AbortRequested) RunCursor.emplace();
}

// One level, beside the photos; an existing folder is used as it is.
bool BatchDialog::CreateOutputFolder() {
    const std::filesystem::path folder(LocalFileName(OutputFolder));
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (std::filesystem::is_directory(folder)) return true;
    QString reason = error ? QString::fromLocal8Bit(error.message().c_str()) : QStringLiteral("a file has its name");
    Host.BatchQuestions().ShowMessage(
        this,
        QStringLiteral("The output folder could not be created.\n\n") + OutputFolder + QStringLiteral(": ") + reason,
        MessageKind::Error);
    return false;
}

}  // namespace kelvaro
