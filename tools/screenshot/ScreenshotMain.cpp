// Opens the program's windows as Kelvaro itself does, loads a photo, selects
// "After" and writes a picture of the main window as the display shows it;
// "1:1" shows the zoomed view first, "split" the Before | After line, "crop" a
// 3:2 frame in the middle of a drag (the thirds show only while one lasts).
// "batch" writes the batch dialog instead, after a run over copies of the photo
// in a folder of its own, one of them damaged so the problem list shows.
// scripts/screenshot.sh runs it on a virtual display.
//
//   kelvaro-screenshot PHOTO OUTPUT.png [1:1|split|crop|batch]

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <optional>

#include "ui/batch/BatchDialog.h"
#include "ui/common/ModalQuestions.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/window/WindowParts.h"
#include "ui/window/ZoomAndSplit.h"

namespace {

// No one is there to close a message box: messages go to the terminal, and the
// save choices a batch asks for are taken as they stand.
struct ConsoleQuestions : kelvaro::QtModalQuestions {
    void ShowMessage(QWidget*, const QString& text, kelvaro::MessageKind) override {
        QTextStream(stderr) << text << "\n";
    }
    kelvaro::DialogAnswer Ask(QDialog& dialog) override {
        if (dynamic_cast<kelvaro::SaveChoicesDialog*>(&dialog)) return kelvaro::DialogAnswer::Confirmed;
        return QtModalQuestions::Ask(dialog);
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

QPixmap Grab(QWidget& widget) {
    QPixmap shot = widget.screen()->grabWindow(widget.winId());
    return shot.isNull() ? widget.grab() : shot;
}

// A shoot as a photographer brings it home: the sample under a camera's names, one
// copy cut short as by a card pulled out too early, and a photo of another day in a
// folder of its own; the results go to a third folder.
struct Shoot {
    QString Folder;
    QString OtherDay;
    QString Results;
    QString FirstPhoto;
};

std::optional<Shoot> MakeShoot(const QTemporaryDir& place, const QString& sample) {
    QFile source(sample);
    if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = source.readAll();
    Shoot shoot{place.filePath(QStringLiteral("Street")), place.filePath(QStringLiteral("Square")),
                place.filePath(QStringLiteral("Corrected")), QString()};
    if (!QDir().mkpath(shoot.Folder) || !QDir().mkpath(shoot.OtherDay)) return std::nullopt;
    const auto write = [](const QString& path, const QByteArray& data) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    for (int n = 1; n <= 5; ++n) {
        const QString path = shoot.Folder + QStringLiteral("/IMG_%1.jpg").arg(4210 + n);
        if (!write(path, n == 4 ? bytes.left(bytes.size() / 40) : bytes)) return std::nullopt;
        if (n == 1) shoot.FirstPhoto = path;
    }
    if (!write(shoot.OtherDay + QStringLiteral("/IMG_4302.jpg"), bytes)) return std::nullopt;
    return shoot;
}

// The batch dialog as the user leaves it: another day's photo added, the results into
// a chosen folder under a pattern; then the run, and the picture of how it ended.
void RunBatchAndGrab(kelvaro::BatchDialog& batch, const Shoot& shoot, QPixmap& shot) {
    batch.AddPhotos({shoot.OtherDay + QStringLiteral("/IMG_4302.jpg")});
    batch.ChosenFolderRadio->setChecked(true);
    batch.OutputFolderEdit->setText(QDir::toNativeSeparators(shoot.Results));
    batch.NamingCombo->setCurrentIndex(1);
    batch.PatternEdit->setText(QStringLiteral("{stem}_kv"));
    Settle(200);
    batch.StartButton->click();
    QElapsedTimer clock;
    clock.start();
    do Settle(50);
    while (batch.Running() && clock.elapsed() < 300000);
    Settle(300);
    shot = Grab(batch);
    batch.Answer(kelvaro::DialogAnswer::Confirmed);
}

// A press on the frame's right bar and a move inward, left unreleased.
void DragFrame(kelvaro::PreviewView& view) {
    const QRect bar = view.Frame().Bar(kelvaro::CropBarSide::Right);
    const QPoint from(bar.left() + 2, bar.center().y());
    const auto send = [&view](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 8; ++step) send(QEvent::MouseMove, from - QPoint(10 * step, 0));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        err << "usage: kelvaro-screenshot PHOTO OUTPUT.png [1:1|split|crop|batch]\n";
        return 2;
    }
    const QString view = arguments.size() == 4 ? arguments[3] : QString();

    QString photo = arguments[1];
    QTemporaryDir place(QDir::tempPath() + QStringLiteral("/shoot-XXXXXX"));
    std::optional<Shoot> shoot;
    if (view == QStringLiteral("batch")) {
        shoot = place.isValid() ? MakeShoot(place, photo) : std::nullopt;
        if (!shoot) {
            err << "cannot copy " << photo << " into a folder of its own\n";
            return 1;
        }
        photo = shoot->FirstPhoto;
    }

    ConsoleQuestions questions;
    std::unique_ptr<kelvaro::MainWindow> window = kelvaro::CreateProgramWindows(questions);
    window->SetStartupPhoto(kelvaro::StartupPhotoFromArguments({QString(), photo}));
    window->show();  // opens the photo as "kelvaro PHOTO" does
    Settle(300);
    if (!window->PhotoLoaded()) return 1;
    const kelvaro::WindowParts parts = window->Parts();
    window->findChild<QRadioButton*>(QStringLiteral("AfterRadio"))->click();
    SettleRenders(*window);
    if (view == QStringLiteral("1:1")) window->Zoom().SetZoom(100);
    if (view == QStringLiteral("split")) window->Zoom().SetSplitView(true);
    if (view == QStringLiteral("crop")) {
        window->findChild<QComboBox*>(QStringLiteral("FrameRatioCombo"))->setCurrentText(QStringLiteral("3:2"));
        SettleRenders(*window);
        DragFrame(*qobject_cast<kelvaro::PreviewView*>(parts.Picture));
    }
    SettleRenders(*window);

    QPixmap shot;
    if (shoot) {
        auto* batch = dynamic_cast<kelvaro::BatchDialog*>(window->findChild<QDialog*>(QStringLiteral("BatchWindow")));
        if (!batch) {
            err << "no batch dialog\n";
            return 1;
        }
        // The dialog is modal: the run is worked from inside its own event loop.
        QTimer::singleShot(0, batch, [&] { RunBatchAndGrab(*batch, *shoot, shot); });
        parts.Batch->click();
        if (shot.isNull()) {
            err << "the batch dialog did not open\n";
            return 1;
        }
    } else {
        shot = Grab(*window);
    }
    if (!shot.save(arguments[2])) {
        err << "cannot write " << arguments[2] << "\n";
        return 1;
    }
    return 0;
}
