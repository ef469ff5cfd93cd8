// The batch button of the main window: the loaded photo's folder listed and
// the batch dialog shown over it.

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/BatchFolderScan.h"
#include "ui/ModalQuestions.h"
#include "ui/MainWindow.h"
#include "ui/BatchDialog.h"
#include "ui/LocalFileName.h"
#include "ui/SaveChoicesDialog.h"

namespace kelvaro {

void MainWindow::ConnectBatch() {
    connect(BatchButton, &QToolButton::clicked, this, [this] { OpenBatch(); });
}

namespace {

// A file of the batch renders on a worker thread while the window hears input,
// so that Cancel is heard at once whatever the file's step (render, encode,
// ExifTool). The batch dialog is modal: the values cannot change meanwhile,
// and one snapshot serves the whole file.
class BatchWorkerHost : public RenderHost {
public:
    BatchWorkerHost(Corrections values, QProgressBar* bar) : Values(values), Bar(bar) {}

    void ProcessPendingMessages() override {}
    Corrections CurrentCorrections() override { return Values; }
    void SetProgress(int percent) override {
        QMetaObject::invokeMethod(Bar, [bar = Bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
    }

private:
    const Corrections Values;
    QProgressBar* const Bar;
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
    BatchWorkerHost host(CurrentCorrections(), ProgressBar);
    return RenderAndSaveWithProgress(host, job, cropToFrame, subject, InputDuringSave::Heard);
}

}  // namespace kelvaro
