#pragma once
// "Batch processing": the photos of the loaded photo's folder and the run that
// corrects them all with the main window's settings, each result written under
// its own name into the folder "Kelvaro" beside them.

#include <QStringList>
#include <optional>
#include <set>
#include <string>

#include "processing/OutputPlan.h"
#include "ui/batch/BatchFolderScan.h"
#include "ui/batch/BatchHost.h"
#include "ui/common/BusyCursor.h"
#include "ui/dialogs/FixedDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kelvaro {

class BatchDialog : public FixedDialog {
public:
    BatchDialog(QWidget* parent, BatchHost& host);

    // Fills the dialog from a folder scan before it is shown; each file's own lens is
    // offered as the options set it.
    void PrepareForFolder(const BatchFolder& folder, bool setLensFromPhotos);
    // Forgets the list once the dialog has returned.
    void ForgetFolder();

    void ProcessAllToggled();
    void CancelClicked();  // Cancel: closes, or stops a running batch after its file
    void RunBatch();       // the run begins; the dialog answers itself once it has ended

    // Closing by the title bar or Escape answers like Cancel, also during a run.
    void reject() override;

    bool Running() const { return BatchRunning; }

    QLabel* FileCountLabel;
    QLabel* InputFolderLabel;
    QLabel* OutputCaptionLabel;
    QLabel* OutputFolderLabel;
    QLabel* WarningLabel;  // "Warning:"
    QLabel* WarningTextLabel;
    QCheckBox* RescaleCheck;
    QCheckBox* DetectLensCheck;  // each file with the lens, camera and focal length it names
    QCheckBox* CopyMetadataCheck;
    QCheckBox* ProcessAllCheck;
    QFrame* StatusFrame;  // status strip
    QLabel* StatusLabel;
    QPushButton* StartButton;
    QPushButton* CancelButton;  // Cancel

    QStringList FileList;
    int FileCount = 0;
    QString InputFolder;
    QString OutputFolder;

private:
    // Each file: loaded, rendered, written, its metadata copied; errors are shown
    // here and the file skipped. A file given up (Cancel came before its render
    // began) ends the run.
    void StartNextFile();
    void BeginFile(const std::string& input);
    void FileEnded(const BatchFileOutcome& outcome);
    void FinishRun();
    void ShowFileError(const QString& reason);
    bool CreateOutputFolder();

    BatchHost& Host;
    bool BatchIsTiff = false;
    bool Batch16Bit = false;
    bool AbortRequested = false;
    bool BatchRunning = false;
    // The first file whose metadata could not be copied, told once at the end.
    QString MetadataProblem;
    // Every file written from a damaged photo, told at the end in kelvaro-cli's words.
    QStringList DamageWarnings;
    std::optional<BusyCursor> RunCursor;
    // The run in progress.
    struct RunProgress {
        SaveChoices Choices;
        OutputPlan Plan;
        std::set<std::string> Allowed;  // the photos whose results may be written
        int Next = 1;                   // the file to start next, counted from 1
        int Failed = 0;
        int Written = 0;
    };
    RunProgress Progress;
};

}  // namespace kelvaro
