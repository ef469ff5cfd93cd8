#pragma once
// "Batch processing": a queue of photos (the loaded photo's folder to begin with,
// more photos and folders added by the user), where and how their results are
// written, and the run that corrects them all with the main window's settings.
// The run asks nothing once begun: each problem goes into the list shown at its end
// and saved beside the results, and the dialog stays open with the counts.

#include <QStringList>
#include <optional>
#include <set>
#include <string>

#include "processing/OutputPlan.h"
#include "ui/batch/BatchHost.h"
#include "ui/batch/BatchOutput.h"
#include "ui/common/BusyCursor.h"
#include "ui/dialogs/FixedDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kelvaro {

class BatchDialog : public FixedDialog {
public:
    BatchDialog(QWidget* parent, BatchHost& host);

    // Fills the queue with `photos` (full paths) and the choices as last left, before
    // the dialog is shown; each file's own lens is offered as the options set it.
    void PrepareQueue(const QStringList& photos, const BatchOutput& output, bool setLensFromPhotos);
    // The output choices as the dialog holds them, to be remembered.
    BatchOutput OutputChoices() const;
    // Forgets the queue once the dialog has returned.
    void ForgetQueue();

    // Photos added to the queue (each once), and whole folders' photos.
    void AddPhotos(const QStringList& photos);
    void AddFolder(const QString& folder);
    void RemoveSelected();

    void CancelClicked();  // Cancel: closes, or stops a running batch and its file in progress
    void RunBatch();       // the run begins; the dialog shows its end itself

    // Closing by the title bar or Escape answers like Cancel, also during a run.
    void reject() override;

    bool Running() const { return BatchRunning; }
    const QStringList& Queue() const { return Photos; }

    QListWidget* PhotoList;
    QLabel* FileCountLabel;
    QPushButton* AddPhotosButton;
    QPushButton* AddFolderButton;
    QPushButton* RemoveButton;
    QRadioButton* BesidePhotosRadio;  // into "Kelvaro" beside each photo
    QRadioButton* ChosenFolderRadio;
    QLineEdit* OutputFolderEdit;
    QPushButton* ChooseFolderButton;
    QComboBox* FormatCombo;  // as the photo, JPG, TIFF
    QComboBox* NamingCombo;  // as the photo, pattern
    QLineEdit* PatternEdit;
    QLabel* ExampleLabel;  // the first photo's result name under these choices
    QCheckBox* SkipExistingCheck;
    QLabel* WarningLabel;  // "Warning:" while existing results would be replaced
    QLabel* WarningTextLabel;
    QCheckBox* RescaleCheck;
    QCheckBox* DetectLensCheck;  // each file with the lens, camera and focal length it names
    QCheckBox* CopyMetadataCheck;
    QPlainTextEdit* ProblemList;  // what went wrong in the last run, shown once there is any
    QFrame* StatusFrame;          // status strip
    QLabel* StatusLabel;
    QPushButton* StartButton;
    QPushButton* CancelButton;  // "Cancel", "Close" once a run has ended

    // The counts of the last run.
    struct RunCounts {
        int Written = 0;
        int Skipped = 0;
        int Failed = 0;
        int NotBegun = 0;  // left when the run was stopped
    };
    const RunCounts& LastRun() const { return Progress.Counts; }
    // The text file the last run's problems were saved in; empty when none was written.
    const QString& ProblemReport() const { return ProblemReportPath; }

private:
    void ShowQueue();
    void ShowOutputChoices();
    void ChooseOutputFolder();
    void SetControlsEnabled(bool enabled);
    // Each file: loaded, rendered, written, its metadata copied; a problem goes into
    // the list and the run goes on. A file stopped by Cancel ends the run.
    void StartNextFile();
    void BeginFile(const std::string& input, const std::string& output);
    void FileEnded(const BatchFileOutcome& outcome);
    void FinishRun(bool stopped);
    void NoteProblem(const QString& text);
    void SaveProblemReport(const QString& summary);
    // Every result's folder, made before the first file; the photos whose folder cannot
    // be made are refused with the reason.
    void CreateOutputFolders(std::vector<PlannedWrite>& wanted);

    BatchHost& Host;
    QStringList Photos;  // the queue, full paths
    bool AbortRequested = false;
    bool BatchRunning = false;
    QString ProblemReportPath;
    std::optional<BusyCursor> RunCursor;
    // The run in progress.
    struct RunProgress {
        SaveChoices Choices;
        BatchOutput Output;
        std::vector<PlannedWrite> Writes;  // in queue order
        std::size_t Next = 0;              // the write to start next
        QStringList Problems;
        QStringList OutputFolders;
        RunCounts Counts;
    };
    RunProgress Progress;
};

}  // namespace kelvaro
