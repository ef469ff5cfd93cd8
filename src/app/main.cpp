#include <QApplication>

#include "ui/ModalQuestions.h"
#include "ui/ProgramWindows.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kelvaro"));
    QApplication app(argc, argv);

    kelvaro::QtModalQuestions questions;
    std::unique_ptr<kelvaro::MainWindow> window = kelvaro::CreateProgramWindows(questions);
    window->SetStartupPhoto(kelvaro::StartupPhotoFromArguments(QApplication::arguments()));
    window->show();
    return app.exec();
}
