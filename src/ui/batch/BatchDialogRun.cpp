// The batch run: the save dialog's choices taken once, every result planned before the
// first is written, then each photo loaded, rendered at full size with the main window's
// corrections, cut to the whole picture or the crop frame's share of it and written, one
// file at a time beside the window; each file's end starts the next. Nothing stops the
// run to ask: problems are gathered and shown, and saved, at its end.

#include <QCheckBox>
#include <QDateTime>
#include <QHash>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "imageio/AtomicFileWrite.h"
#include "processing/OutputPlan.h"
#include "ui/batch/BatchDialog.h"
#include "ui/common/LocalFileName.h"

namespace kelvaro {

namespace {

const QString kProblemReportName = QStringLiteral("kelvaro-batch-problems.txt");

QString Count(int count, const QString& what) { return QString::number(count) + u' ' + what; }

bool WriteWhole(const std::string& path, const QByteArray& bytes) {
    AtomicFileWrite file(path);
    if (!file.Begin().Ok()) return false;
    if (std::fwrite(bytes.constData(), 1, bytes.size(), file.Stream()) != std::size_t(bytes.size())) return false;
    return file.Commit().Ok();
}

}  // namespace

void BatchDialog::RunBatch() {
    if (BatchRunning || Photos.isEmpty()) return;
    const BatchOutput output = OutputChoices();
    if (const QString problem = CheckBatchOutput(output); !problem.isEmpty()) {
        StatusLabel->setText(problem);
        return;
    }
    OutputKinds kinds;
    for (const QString& photo : Photos) (WritesTiff(photo, output) ? kinds.Tiff : kinds.Jpg) = true;
    const std::optional<SaveChoices> chosen = Host.AskSaveChoices(kinds);
    if (!chosen) return;

    AbortRequested = false;
    ProblemReportPath.clear();
    Progress = RunProgress{};
    Progress.Choices = *chosen;
    Progress.Output = output;
    ProblemList->clear();
    ProblemList->hide();
    // Every result planned before the first is written: none may land on a photo of the run.
    std::vector<PlannedWrite> wanted;
    for (const QString& photo : Photos)
        wanted.push_back({LocalFileName(photo), LocalFileName(ResultPathFor(photo, output))});
    CreateOutputFolders(wanted);
    const OutputPlan plan = PlanOutputs(wanted);
    for (const std::string& refusal : plan.Refusals) {
        NoteProblem(QString::fromStdString(refusal));
        ++Progress.Counts.Failed;
    }
    Progress.Writes = plan.Writes;

    BatchRunning = true;
    SetControlsEnabled(false);
    Host.BeginBatch();
    RunCursor.emplace();
    StartNextFile();
}

// The folder beside each photo is made one level deep, as before; a chosen folder with
// the folders above it. A photo whose folder cannot be made is refused here.
void BatchDialog::CreateOutputFolders(std::vector<PlannedWrite>& wanted) {
    std::vector<PlannedWrite> kept;
    QHash<QString, QString> folderProblems;
    for (PlannedWrite& write : wanted) {
        const QString folder = QFileInfo(QString::fromStdString(write.Output)).absolutePath();
        if (!Progress.OutputFolders.contains(folder) && !folderProblems.contains(folder)) {
            const std::filesystem::path path(LocalFileName(folder));
            std::error_code error;
            if (Progress.Output.BesidePhotos)
                std::filesystem::create_directory(path, error);
            else
                std::filesystem::create_directories(path, error);
            if (std::filesystem::is_directory(path))
                Progress.OutputFolders << folder;
            else
                folderProblems.insert(folder, error ? QString::fromLocal8Bit(error.message().c_str())
                                                    : QStringLiteral("a file has its name"));
        }
        if (const auto problem = folderProblems.constFind(folder); problem != folderProblems.cend()) {
            NoteProblem(QString::fromStdString(write.Input) + QStringLiteral(": the output folder ") + folder +
                        QStringLiteral(" could not be created: ") + *problem);
            ++Progress.Counts.Failed;
            continue;
        }
        kept.push_back(std::move(write));
    }
    wanted = std::move(kept);
}

// One file at a time, so that only one file's images are held at once; once Cancel
// is heard no further file is started.
void BatchDialog::StartNextFile() {
    const std::size_t total = Progress.Writes.size();
    while (Progress.Next < total && !AbortRequested) {
        const PlannedWrite& write = Progress.Writes[Progress.Next];
        if (Progress.Output.SkipExisting && std::filesystem::exists(write.Output)) {
            ++Progress.Counts.Skipped;
            ++Progress.Next;
            continue;
        }
        StatusLabel->setText(QStringLiteral("Processing file %1 of %2").arg(Progress.Next + 1).arg(total));
        // The window's line no longer speaks of the file before.
        Host.ShowBatchStatus(QStringLiteral("Loading image..."));
        // The file begins once the window has shown its number and heard a Cancel.
        QMetaObject::invokeMethod(
            this, [this, input = write.Input, output = write.Output] { BeginFile(input, output); },
            Qt::QueuedConnection);
        return;
    }
    FinishRun(AbortRequested);
}

void BatchDialog::BeginFile(const std::string& input, const std::string& output) {
    if (AbortRequested) {
        FinishRun(true);
        return;
    }
    PhotoJob job;
    job.PhotoPath = input;
    job.OutputPath = output;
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
        FinishRun(true);
        return;
    }
    const WindowSaveOutcome& saved = outcome.Saved;
    if (!saved.MetadataProblem.isEmpty()) NoteProblem(QStringLiteral("Warning: ") + saved.MetadataProblem);
    if (!saved.Damage.isEmpty()) NoteProblem(QStringLiteral("Warning: ") + saved.Damage);
    if (saved.Failure.isEmpty()) {
        ++Progress.Counts.Written;
    } else {
        NoteProblem(saved.Failure);
        ++Progress.Counts.Failed;
    }
    ++Progress.Next;
    StartNextFile();
}

void BatchDialog::FinishRun(bool stopped) {
    RunCursor.reset();
    BatchRunning = false;
    for (const QString& folder : Progress.OutputFolders) {
        const Status synced = SyncFileSystem(LocalFileName(folder));
        if (!synced.Ok()) NoteProblem(QString::fromStdString(synced.Error));
    }
    RunCounts& counts = Progress.Counts;
    counts.NotBegun = stopped ? int(Progress.Writes.size() - Progress.Next) : 0;
    QString summary = (stopped ? QStringLiteral("Batch stopped: ") : QStringLiteral("Batch done: ")) +
                      Count(counts.Written, QStringLiteral("written, ")) +
                      Count(counts.Skipped, QStringLiteral("skipped, ")) +
                      Count(counts.Failed, QStringLiteral("failed"));
    if (stopped) summary += QStringLiteral(", ") + Count(counts.NotBegun, QStringLiteral("not done"));
    summary += u'.';
    if (!Progress.Problems.isEmpty()) {
        SaveProblemReport(summary);
        ProblemList->setPlainText(Progress.Problems.join(u'\n'));
        ProblemList->show();
        summary += ProblemReportPath.isEmpty()
                       ? QStringLiteral(" The problems are listed above.")
                       : QStringLiteral(" The problems are listed above and saved in ") + ProblemReportPath + u'.';
    }
    StatusLabel->setText(summary);
    CancelButton->setText(QStringLiteral("Close"));
    SetControlsEnabled(true);
    Host.EndBatch(!stopped);
}

void BatchDialog::NoteProblem(const QString& text) { Progress.Problems << text; }

// Beside the results (the first folder written into), so an unattended run's
// problems are still there when the photographer comes back.
void BatchDialog::SaveProblemReport(const QString& summary) {
    if (Progress.OutputFolders.isEmpty()) return;
    const QString path = Progress.OutputFolders.first() + u'/' + kProblemReportName;
    const QString text = QStringLiteral("Kelvaro batch of ") + QDateTime::currentDateTime().toString(Qt::ISODate) +
                         u'\n' + summary + u'\n' + Progress.Problems.join(u'\n') + u'\n';
    if (WriteWhole(LocalFileName(path), text.toUtf8())) ProblemReportPath = path;
}

}  // namespace kelvaro
