// Opens the program's windows as Kelvaro itself does, loads a photo, selects
// "After" and writes a picture of the main window as the display shows it;
// "1:1" shows the zoomed view first, "split" the Before | After line.
// scripts/screenshot.sh runs it on a virtual display.
//
//   kelvaro-screenshot PHOTO OUTPUT.png [1:1|split]

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTextStream>

#include "ui/window/ZoomAndSplit.h"
#include "ui/common/ModalQuestions.h"
#include "ui/window/ProgramWindows.h"

namespace {

// No one is there to close a message box: messages go to the terminal.
struct ConsoleQuestions : kelvaro::QtModalQuestions {
    void ShowMessage(QWidget*, const QString& text, kelvaro::MessageKind) override {
        QTextStream(stderr) << text << "\n";
    }
};

// Lets the window paint, and whatever is queued run, for a little while.
void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets the window's renders finish (they run off its thread), then paint.
void SettleRenders(const kelvaro::MainWindow& window) {
    QElapsedTimer clock;
    clock.start();
    do Settle(20);
    while (!window.RendersSettled() && clock.elapsed() < 300000);
    Settle(200);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        err << "usage: kelvaro-screenshot PHOTO OUTPUT.png [1:1|split]\n";
        return 2;
    }

    ConsoleQuestions questions;
    std::unique_ptr<kelvaro::MainWindow> window = kelvaro::CreateProgramWindows(questions);
    window->SetStartupPhoto(kelvaro::StartupPhotoFromArguments({QString(), arguments[1]}));
    window->show();  // opens the photo as "kelvaro PHOTO" does
    Settle(300);
    if (!window->PhotoLoaded()) return 1;
    window->findChild<QRadioButton*>(QStringLiteral("AfterRadio"))->click();
    SettleRenders(*window);
    const QString view = arguments.size() == 4 ? arguments[3] : QString();
    if (view == QStringLiteral("1:1")) window->Zoom().SetZoom(100);
    if (view == QStringLiteral("split")) window->Zoom().SetSplitView(true);
    SettleRenders(*window);

    QPixmap shot = window->screen()->grabWindow(window->winId());
    if (shot.isNull()) shot = window->grab();
    if (!shot.save(arguments[2])) {
        err << "cannot write " << arguments[2] << "\n";
        return 1;
    }
    return 0;
}
