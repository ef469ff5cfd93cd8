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
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

#include "ui/ModalQuestions.h"
#include "ui/ProgramWindows.h"
#include "ui/BatchDialog.h"
#include "ui/SaveChoicesDialog.h"

namespace {

using namespace kelvaro;

struct BatchAnswers : ModalQuestions {
    QElapsedTimer Clock;
    double Seconds = 0;
    QString Final;
    int Errors = 0;

    DialogAnswer ShowModal(QDialog& dialog) override {
        if (auto* save = dynamic_cast<SaveChoicesDialog*>(&dialog)) {
            save->EntireImageRadio->setChecked(true);
            return DialogAnswer::Confirmed;
        }
        auto* batch = dynamic_cast<BatchDialog*>(&dialog);
        if (!batch) return DialogAnswer::Cancelled;
        batch->CopyMetadataCheck->setChecked(false);
        batch->ProcessAllCheck->setChecked(true);
        dialog.show();
        Clock.start();
        batch->StartButton->click();
        return batch->Answered();
    }
    QString AskOpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(QWidget*, const SaveFileQuestion&) override { return {}; }
    void ShowMessage(QWidget*, const QString& text, MessageKind) override {
        if (text.startsWith(QStringLiteral("File processing error."))) {
            ++Errors;
            std::fprintf(stderr, "%s\n", qPrintable(text));
            return;
        }
        Seconds = Clock.nsecsElapsed() / 1e9;
        Final = text;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: batch_window_run FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList photos = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "batch_window_run: no .jpg photo in %s\n", argv[1]);
        return 2;
    }

    BatchAnswers answers;
    std::unique_ptr<MainWindow> form = CreateProgramWindows(answers);
    form->UseSettingsFile(folder.filePath(QStringLiteral("kelvaro.dat")));
    form->show();
    QApplication::processEvents();
    if (!form->LoadPhotoFile(folder.filePath(photos.first()))) return 1;
    form->findChild<QRadioButton*>(QStringLiteral("AfterRadio"))->click();
    form->OpenBatch();
    if (!answers.Final.startsWith(QStringLiteral("Batch done"))) {
        std::fprintf(stderr, "batch_window_run: the batch did not finish: %s\n", qPrintable(answers.Final));
        return 1;
    }
    std::printf("%d %.3f\n", static_cast<int>(photos.size()), answers.Seconds);
    return answers.Errors == 0 ? 0 : 1;
}
