#include <QApplication>

#include "ui/ModalQuestions.h"
#include "ui/ProgramWindows.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kelvaro"));
    QApplication app(argc, argv);

    kelvaro::QtModalQuestions questions;
    std::unique_ptr<kelvaro::TForm1> form1 = kelvaro::CreateProgramWindows(questions);
    form1->StartupPhoto = kelvaro::StartupPhotoFromArguments(QApplication::arguments());
    form1->show();
    return app.exec();
}
