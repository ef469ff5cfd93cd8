// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.

#include <QToolButton>

#include "ui/BatchFolderScan.h"
#include "ui/ModalQuestions.h"
#include "ui/MainWindow.h"
#include "ui/BatchDialog.h"

namespace kelvaro {

void MainWindow::ConnectBatch() {
    connect(BatchButton, &QToolButton::clicked, this, [this] { OpenBatch(); });
}

// Not while a preview render or a save runs: the batch renders with the same
// engine, which must not change under a render in progress.
void MainWindow::OpenBatch() {
    if (RefreshBusy || SaveRunning || !PhotoLoaded() || !BatchWindow) return;
    BatchWindow->PrepareForFolder(ScanBatchFolder(Document->Path));
    Questions.ShowModal(*BatchWindow);
    BatchWindow->ForgetFolder();
}

}  // namespace kelvaro
