/*
 * Builds the main window and attaches its dialogs, and picks a photo to open at start from the
 * command-line arguments.
 */
#include "ui/ProgramWindows.h"

#include <QFileInfo>

#include "ui/TFormAbout.h"
#include "ui/TFormBatch.h"
#include "ui/TFormOptions.h"
#include "ui/TFormSQ.h"
#include "ui/TSaveForm.h"

namespace kelvaro {

std::unique_ptr<TForm1> CreateProgramWindows(ModalQuestions& questions) {
    auto form1 = std::make_unique<TForm1>(questions);
    form1->FormAbout = new TFormAbout(form1.get());
    form1->FormOptions = new TFormOptions(form1.get());
    form1->SaveForm = new TSaveForm(form1.get());
    form1->FormSQ = new TFormSQ(form1.get());
    form1->FormBatch = new TFormBatch(form1.get());
    // The options window reads the lens choices through this raw pointer, which is valid only
    // while the returned window lives.
    TForm1* window = form1.get();
    form1->FormOptions->ReadLensChoices = [window] { return window->CurrentLensChoices(); };
    return form1;
}

QString StartupPhotoFromArguments(const QStringList& arguments) {
    // Argument 0 is skipped. The first non-empty argument wins and is made absolute against the
    // working directory; later arguments are ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty()) continue;
        return QFileInfo(argument).absoluteFilePath();
    }
    return QString();
}

}  // namespace kelvaro
