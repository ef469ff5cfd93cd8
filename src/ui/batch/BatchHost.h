#pragma once
// What a batch run needs from the window that started it: the save choices,
// the questions, the shared full-size step with the window's corrections and
// crop frame, and the window's status while the run goes on.

#include <QString>
#include <functional>
#include <optional>

#include "processing/PhotoJob.h"
#include "ui/dialogs/SaveChoices.h"

namespace kelvaro {

class ModalQuestions;

// What became of one full-size save from a window.
struct WindowSaveOutcome {
    QString Failure;          // why nothing was written, naming the file; empty when written
    QString MetadataProblem;  // written, but the photo's metadata is not in it: why
    QString Damage;           // written from a damaged photo: the warning, as kelvaro-cli gives it
};

// What became of one file of a batch: given up on Cancel, or saved (or not).
struct BatchFileOutcome {
    bool Abandoned = false;
    WindowSaveOutcome Saved;
};

class BatchHost {
public:
    virtual ~BatchHost() = default;

    virtual ModalQuestions& BatchQuestions() = 0;
    // The save dialog for a run writing these kinds of result; none when cancelled.
    virtual std::optional<SaveChoices> AskSaveChoices(OutputKinds kinds) = 0;
    // Where the file choosers start: the folder photos were last loaded from.
    virtual QString ChooserFolder() const = 0;
    // Marks the window busy with the batch and shows the run's progress; EndBatch gives it back.
    virtual void BeginBatch() = 0;
    virtual void EndBatch(bool finished) = 0;
    // A word in the window's status line about the file in progress.
    virtual void ShowBatchStatus(const QString& text) = 0;
    // One photo's job, its paths, output and lens rule filled in, run with the window's
    // corrections: cut to the window's frame (as fractions of each photo), or with "Auto"
    // to each photo's own automatic crop; the whole picture without `cropToFrame`. The
    // photo is loaded and the job run beside the window, which hears input meanwhile;
    // `done` gets the word on the window's thread.
    virtual void StartBatchFile(PhotoJob job, bool cropToFrame, std::function<void(const BatchFileOutcome&)> done) = 0;
    // Cancel: the file in progress is given up, whether still being decoded or already
    // rendering, and leaves no result (its outcome says so).
    virtual void StopBatchFile() = 0;
};

}  // namespace kelvaro
