/*
 * Starts the window program. The command line is read twice: first from the raw arguments, so help
 * or version can be answered without a display, then from what QApplication leaves, so an unknown
 * option exits with status 2 before any window is built. The main window then gets the startup
 * photo from the arguments, and the event loop runs until it ends.
 */
#include <QApplication>
#include <cstdio>

#include "ui/window/CommandLine.h"
#include "ui/common/ModalQuestions.h"
#include "ui/window/ProgramWindows.h"

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so that neither needs a display.
    QStringList raw;
    for (int i = 1; i < argc; ++i) raw.append(QString::fromLocal8Bit(argv[i]));
    const kelvaro::CommandLine asked = kelvaro::ReadCommandLine(raw);
    if (asked.Help || asked.Version) {
        std::fputs((asked.Help ? kelvaro::HelpText() : kelvaro::VersionText()).toLocal8Bit().constData(), stdout);
        // The exit status is 1 when the help or version text could not be flushed to standard
        // output.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.kelvaro"));
    QApplication app(argc, argv);

    // Qt has taken its own options out of the arguments by now.
    const QStringList arguments = QApplication::arguments();
    // mid(1) drops the program name, matching the first reading, which started at argv[1].
    const kelvaro::CommandLine line = kelvaro::ReadCommandLine(arguments.mid(1));
    if (!line.UnknownOptions.isEmpty()) {
        std::fprintf(stderr, "kelvaro: unknown option %s\nTry 'kelvaro --help'.\n",
                     line.UnknownOptions.front().toLocal8Bit().constData());
        return 2;
    }

    kelvaro::QtModalQuestions questions;
    // The window is held until main returns, so it outlives the event loop.
    std::unique_ptr<kelvaro::MainWindow> window = kelvaro::CreateProgramWindows(questions);
    // This is given the whole argument list, program name included, unlike ReadCommandLine's
    // mid(1).
    window->SetStartupPhoto(kelvaro::StartupPhotoFromArguments(arguments));
    window->show();
    return app.exec();
}
