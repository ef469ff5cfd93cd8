// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/BatchFolderScan.h"
#include "ui/ModalQuestions.h"
#include "ui/MainWindow.h"
#include "ui/BatchDialog.h"
#include "ui/FullSizeRenderHost.h"
#include "ui/LocalFileName.h"
#include "ui/SaveChoicesDialog.h"

namespace kelvaro {

void MainWindow::ConnectBatch() {
    connect(BatchButton, &QToolButton::clicked, this, [this] { OpenBatch(); });
}

namespace {

// Input goes through between the render's column blocks, so that Cancel in the
// batch dialog is heard while a file renders; the dialog is modal, so nothing
// else in the program takes input meanwhile.
class BatchRenderHost : public FullSizeRenderHost {
public:
    using FullSizeRenderHost::FullSizeRenderHost;

    void ProcessPendingMessages() override { QCoreApplication::processEvents(); }
};

}  // namespace

// Not while a preview render or a save runs: the batch renders with the same
// engine, which must not change under a render in progress.
void MainWindow::OpenBatch() {
    if (CurrentActivity != WindowActivity::Idle || !PhotoLoaded() || !BatchWindow) return;
    BatchWindow->PrepareForFolder(ScanBatchFolder(CurrentPhoto->Path));
    Questions.ShowModal(*BatchWindow);
    BatchWindow->ForgetFolder();
}

ModalQuestions& MainWindow::BatchQuestions() { return Questions; }

std::optional<BatchSaveChoices> MainWindow::AskBatchSaveChoices(bool tiffOutput) {
    if (!PhotoLoaded() || !SaveChoicesWindow) return std::nullopt;
    SaveChoicesDialog& save = *SaveChoicesWindow;
    PrepareSaveChoices(CurrentPhoto->SixteenBitTiff(), tiffOutput);
    if (Questions.ShowModal(save) != DialogAnswer::Confirmed) return std::nullopt;
    return BatchSaveChoices{save.CroppedAreaRadio->isChecked(), tiffOutput && save.Bits16Radio->isChecked(),
                            save.LzwRadio->isChecked(), save.QualityBox->value()};
}

// The window's status line is left to the run, which sums up the whole batch there.
void MainWindow::BeginBatch() { CurrentActivity = WindowActivity::Batch; }

void MainWindow::EndBatch(bool finished) {
    CurrentActivity = WindowActivity::Idle;
    EndSaveDisplay();
    StatusLabel->setText(finished ? QStringLiteral("Batch done") : QStringLiteral("Batch aborted"));
}

void MainWindow::ShowBatchStatus(const QString& text) { StatusLabel->setText(text); }

WindowSaveOutcome MainWindow::RenderAndSaveForBatch(FullSizeJob job, bool cropToFrame, const QString& subject) {
    BatchRenderHost host(*this);
    return RenderAndSaveWithProgress(host, job, cropToFrame, subject);
}

}  // namespace kelvaro
