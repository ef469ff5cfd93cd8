// The windowed batch on a folder, as a user runs it: the first photo loaded,
// "After" shown, the batch button pressed, "Process all files" and OK, the save
// dialog's OK with "Entire image", the metadata copy off. Prints the photos and
// the seconds from OK to the final message, for bench/batch_speed.sh.
//
//   batch_window_run FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QPointingDevice>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ui/common/ModalQuestions.h"
#include "ui/window/ProgramWindows.h"
#include "ui/batch/BatchDialog.h"
#include "ui/dialogs/SaveChoicesDialog.h"

namespace {

using namespace kelvaro;

using SteadyClock = std::chrono::steady_clock;

struct BatchAnswers : ModalQuestions {
    QElapsedTimer Clock;
    double Seconds = 0;
    QString Final;
    int Errors = 0;
    // A click on Cancel posted from another thread this long after the start, as
    // a user's click arrives whatever the program is doing; negative: none.
    double CancelAfter = -1;
    SteadyClock::time_point CancelPosted;
    SteadyClock::time_point CancelHeard;
    std::thread Canceller;

    DialogAnswer Ask(QDialog& dialog) override {
        if (auto* save = dynamic_cast<SaveChoicesDialog*>(&dialog)) {
            save->EntireImageRadio->setChecked(true);
            return DialogAnswer::Confirmed;
        }
        auto* batch = dynamic_cast<BatchDialog*>(&dialog);
        if (!batch) return DialogAnswer::Cancelled;
        batch->CopyMetadataCheck->setChecked(false);
        dialog.show();
        if (CancelAfter >= 0) {
            QPushButton* cancel = batch->CancelButton;
            QPointingDevice::primaryPointingDevice();  // made here: a Qt object's home is the thread that makes it
            QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { CancelHeard = SteadyClock::now(); });
            Canceller = std::thread([this, cancel] {
                std::this_thread::sleep_for(std::chrono::duration<double>(CancelAfter));
                const QPointF centre(cancel->width() / 2.0, cancel->height() / 2.0);
                CancelPosted = SteadyClock::now();
                QCoreApplication::postEvent(
                    cancel, new QMouseEvent(QEvent::MouseButtonPress, centre, cancel->mapToGlobal(centre),
                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(
                    cancel, new QMouseEvent(QEvent::MouseButtonRelease, centre, cancel->mapToGlobal(centre),
                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            });
        }
        Clock.start();
        batch->StartButton->click();
        // The run goes on beside the window; wait for it as the program's modal loop does,
        // sleeping until an event comes.
        while (batch->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Seconds = Clock.nsecsElapsed() / 1e9;
        Final = batch->StatusLabel->text();
        Errors = batch->LastRun().Failed;
        if (Errors > 0) std::fprintf(stderr, "%s\n", qPrintable(batch->ProblemList->toPlainText()));
        batch->CancelButton->click();
        return batch->Answered();
    }
    QStringList AskOpenFileNames(QWidget*, const QString&, const QString&) override { return {}; }
    QString AskFolder(QWidget*, const QString&) override { return {}; }
    bool Confirm(QWidget*, const QString&, const QString&) override { return false; }
    QString AskOpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(QWidget*, const SaveFileQuestion&) override { return {}; }
    QString AskText(QWidget*, const QString&, const QString&) override { return {}; }
    void ShowMessage(QWidget*, const QString& text, MessageKind) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: batch_window_run FOLDER [CANCEL_AFTER_SECONDS]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList photos = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "batch_window_run: no .jpg photo in %s\n", argv[1]);
        return 2;
    }

    BatchAnswers answers;
    if (argc == 3) answers.CancelAfter = std::atof(argv[2]);
    std::unique_ptr<MainWindow> window = CreateProgramWindows(answers);
    window->UseSettingsFile(folder.filePath(QStringLiteral("kelvaro.dat")));
    window->show();
    QApplication::processEvents();
    if (!window->LoadPhotoFile(folder.filePath(photos.first()))) return 1;
    window->findChild<QRadioButton*>(QStringLiteral("AfterRadio"))->click();
    window->OpenBatch();
    if (answers.Canceller.joinable()) {
        answers.Canceller.join();
        const QStringList written =
            QDir(folder.filePath(QStringLiteral("Kelvaro"))).entryList({QStringLiteral("*.jpg")}, QDir::Files);
        // The time from the click's arrival to its handler, and how many files the run still wrote.
        std::printf("cancel at %.2f s: heard after %.0f ms, %d of %d files written, %s\n", answers.CancelAfter,
                    std::chrono::duration<double, std::milli>(answers.CancelHeard - answers.CancelPosted).count(),
                    static_cast<int>(written.size()), static_cast<int>(photos.size()), qPrintable(answers.Final));
        return 0;
    }
    if (!answers.Final.startsWith(QStringLiteral("Batch done"))) {
        std::fprintf(stderr, "batch_window_run: the batch did not finish: %s\n", qPrintable(answers.Final));
        return 1;
    }
    std::printf("%d %.3f\n", static_cast<int>(photos.size()), answers.Seconds);
    return answers.Errors == 0 ? 0 : 1;
}
