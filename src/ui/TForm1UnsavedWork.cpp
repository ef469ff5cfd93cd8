// Unsaved work: a photo whose corrections or crop frame changed since it was
// loaded or last saved. Loading another photo and closing the window ask
// first; closing also writes the settings file.

#include <QCloseEvent>
#include <QRadioButton>

#include "ui/ModalQuestions.h"
#include "ui/TForm1.h"
#include "ui/TFormOptions.h"
#include "ui/TFormSQ.h"

namespace kelvaro {

bool TForm1::UnsavedWork() const { return PhotoLoaded() && CurrentSavedState() != Lens->SavedSignature; }

int TForm1::AskAboutUnsavedWork() { return FormSQ ? Questions.ShowModal(*FormSQ) : mrDiscard; }

bool TForm1::SaveAfterQuestion() {
    if (RadioOriginal->isChecked()) {
        RadioConverted->setChecked(true);
        RadioOriginalChange();
    }
    return ProcessAndSave();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormClose()) event->accept();
    else event->ignore();
}

// "Save" closes the window only once the file is written: a cancelled save
// dialog or a failed write keeps the window, and the work, open.
bool TForm1::FormClose() {
    if (SaveRunning) return false;
    if (UnsavedWork()) {
        const int answer = AskAboutUnsavedWork();
        if (answer == mrOk) {
            if (!SaveAfterQuestion()) return false;
        } else if (answer != mrDiscard) {
            return false;
        }
    }
    if (FormOptions) {
        FormOptions->Record.StoreLensChoices(CurrentLensChoices());
        const Status written = FormOptions->SaveSettings(SettingsPath);
        if (!written.ok())
            Questions.ShowMessage(this, QStringLiteral("The settings were not saved.\n\n") +
                                            QString::fromStdString(written.error));
    }
    return true;
}

}  // namespace kelvaro
