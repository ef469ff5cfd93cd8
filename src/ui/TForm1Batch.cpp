// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.

#include <QToolButton>

#include "ui/BatchFolderScan.h"
#include "ui/ModalQuestions.h"
#include "ui/TForm1.h"
#include "ui/TFormBatch.h"

namespace kelvaro {

void TForm1::ConnectBatch() {
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

// Not while a preview render or a save runs: the batch renders with the same
// engine, which must not change under a render in progress.
void TForm1::SpeedButton3Click() {
    if (RefreshBusy || SaveRunning || !PhotoLoaded() || !FormBatch) return;
    FormBatch->PrepareForFolder(ScanBatchFolder(QString::fromStdString(Lens->SourceFileName)));
    Questions.ShowModal(*FormBatch);
    FormBatch->ForgetFolder();
}

}  // namespace kelvaro
