// Unsaved work: a photo whose corrections or crop frame changed since it was
// loaded or last saved. Loading another photo and closing the window ask
// first; closing also writes the settings file.

#include <QCloseEvent>
#include <QRadioButton>

#include "ui/common/ModalQuestions.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/dialogs/UnsavedWorkDialog.h"

namespace kelvaro {

bool MainWindow::UnsavedWork() const { return PhotoLoaded() && CurrentSavedState() != CurrentPhoto->SavedSignature; }

DialogAnswer MainWindow::AskAboutUnsavedWork() {
    return UnsavedWorkQuestion ? Questions.Ask(*UnsavedWorkQuestion) : DialogAnswer::Discarded;
}

void MainWindow::SaveAfterQuestion(std::function<void()> written) {
    if (BeforeRadio->isChecked()) {
        AfterRadio->setChecked(true);
        RefreshPreview();
    }
    WriteFullSizeResult(std::move(written));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (ConfirmClose())
        event->accept();
    else
        event->ignore();
}

// "Save" closes the window only once the file is written: a cancelled save
// dialog or a failed write keeps the window, and the work, open.
bool MainWindow::ConfirmClose() {
    if (CurrentActivity == WindowActivity::Saving || CurrentActivity == WindowActivity::Batch) return false;
    if (UnsavedWork()) {
        const DialogAnswer answer = AskAboutUnsavedWork();
        if (answer == DialogAnswer::Confirmed) {
            SaveAfterQuestion([this] { close(); });
            return false;
        } else if (answer != DialogAnswer::Discarded) {
            return false;
        }
    }
    SaveWindowGeometry();
    if (OptionsWindow) {
        OptionsWindow->Record.StoreLensChoices(CurrentLensChoices());
        const Status written = OptionsWindow->SaveSettings(SettingsPath);
        if (!written.Ok())
            Questions.ShowMessage(
                this, QStringLiteral("The settings were not saved.\n\n") + QString::fromStdString(written.Error),
                MessageKind::Warning);
    }
    return true;
}

}  // namespace kelvaro
