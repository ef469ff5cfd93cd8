#pragma once
// "Batch processing": the photos of the loaded photo's folder and the run that
// corrects them all with the main window's settings, each result written under
// its own name into the folder "Kelvaro" beside them.

#include <QStringList>
#include <optional>

#include "ui/BatchFolderScan.h"
#include "ui/BatchHost.h"
#include "ui/BusyCursor.h"
#include "ui/FixedDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kelvaro {

class BatchDialog : public FixedDialog {
public:
    BatchDialog(QWidget* parent, BatchHost& host);

    // Fills the dialog from a folder scan before it is shown.
    void PrepareForFolder(const BatchFolder& folder);
    // Forgets the list once the dialog has returned.
    void ForgetFolder();

    void ProcessAllToggled();
    void CancelClicked();  // Cancel: closes, or stops a running batch after its file
    void RunBatch();       // the run
    // One file: loaded, rendered, written, its metadata copied; errors are
    // shown here and the file skipped. Abandoned: Cancel came before the file's
    // render began, so it was not made at all.
    enum class FileOutcome { Written, Failed, Abandoned };
    FileOutcome ProcessBatchFile(const QString& name, const QString& inputFolder, const QString& outputFolder,
                                 const BatchSaveChoices& choices);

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
};

}  // namespace kelvaro
