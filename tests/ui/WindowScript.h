#pragma once
// What a user does to the main window beyond single clicks: starting the program,
// dragging with the mouse, answering the unsaved-work question and the save dialog.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "ScriptedQuestions.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "ui/window/MainWindow.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/UnsavedWorkDialog.h"
#include "ui/dialogs/SaveChoicesDialog.h"

namespace kelvaro::testing {

// The program's windows as a user finds them at start, answering through
// `questions` and keeping their settings in `settingsFile`: the main window
// shown on the screen. Empty when it never appeared.
inline std::unique_ptr<MainWindow> OpenProgramWindows(ModalQuestions& questions, const QString& settingsFile) {
    std::unique_ptr<MainWindow> window = CreateProgramWindows(questions);
    window->UseSettingsFile(settingsFile);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Presses inside `widget` at `at`, moves the mouse by `by` in a few steps and
// releases. Each position is taken where the widget is at that moment, as a
// real mouse that a moving bar carries along would report it.
inline void Drag(QWidget* widget, QPoint at, QPoint by, int steps = 4) {
    QWidget* window = widget->window();
    const QPoint start = widget->mapTo(window, at);
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    QPoint here = at;
    for (int i = 1; i <= steps; ++i) {
        here = widget->mapFrom(window, start + by * i / steps);
        SendMouse(widget, QEvent::MouseMove, here, Qt::LeftButton);
    }
    SendMouse(widget, QEvent::MouseButtonRelease, here, Qt::NoButton);
}

// A bar of the crop frame taken at `at` (from its corner) and dragged by `by`.
inline void Drag(const CropBarShape& bar, QPoint at, QPoint by, int steps = 4) {
    Drag(bar.View, bar.InView(at), by, steps);
}

inline void SendMouse(const CropBarShape& bar, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    SendMouse(bar.View, type, bar.InView(at), buttons);
}

// The crop opening in window pixels.
inline QRect OpeningOnScreen(const MainWindow& window) {
    const QRect left = CropBar(window, "Left").Geometry;
    const QRect top = CropBar(window, "Top").Geometry;
    return QRect(QPoint(left.right() + 1, top.bottom() + 1),
                 QPoint(CropBar(window, "Right").Geometry.x() - 1, CropBar(window, "Bottom").Geometry.y() - 1));
}

// Drags the right and bottom bars until the opening is width x height, its
// top-left corner where it was.
inline void DragOpeningTo(MainWindow& window, int width, int height) {
    const QRect opening = OpeningOnScreen(window);
    Drag(CropBar(window, "Right"), QPoint(4, 20), QPoint(width - opening.width(), 0));
    Drag(CropBar(window, "Bottom"), QPoint(20, 4), QPoint(0, height - opening.height()));
}

// Lets the window hear its events until `done` holds, as a user waits (however long a
// sanitizer build on a busy machine takes): false if it never did.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMilliseconds = 600000) {
    QElapsedTimer clock;
    clock.start();
    // qWait sleeps until an event comes, so the wait leaves the cores to the work.
    while (!done() && clock.elapsed() < timeoutMilliseconds) QTest::qWait(2);
    return done();
}

// Lets the window's work beside it finish, as a user waits for the picture (however long
// a sanitizer build on a busy machine takes; this is no measure of speed): true once
// the photo's lens detection is applied, no render runs or waits and what they
// delivered is on the screen.
inline bool SettleRenders(const MainWindow& window, int timeoutMilliseconds = 600000) {
    const auto settled = [&window] { return window.RendersSettled() && !window.DetectionPending(); };
    return WaitUntil(
        [&settled] {
            if (!settled()) return false;
            QCoreApplication::processEvents();  // the last delivery
            return settled();
        },
        timeoutMilliseconds);
}

// Lets the save or the batch file being written beside the window end, and what follows
// it (a close, a load) happen: true once nothing is being written.
inline bool SettleWriting(const MainWindow& window) {
    return WaitUntil([&window] { return !window.Writing(); });
}

// Answers the unsaved-work question with one of its buttons.
inline ScriptedQuestions::ScriptedAnswer Answer(QPushButton* UnsavedWorkDialog::*button) {
    return [button](QDialog& dialog) {
        auto& question = static_cast<UnsavedWorkDialog&>(dialog);
        QTest::mouseClick(question.*button, Qt::LeftButton);
        return question.result();
    };
}

inline ScriptedQuestions::ScriptedAnswer Discard() { return Answer(&UnsavedWorkDialog::DiscardButton); }

// Makes the choices in the save dialog and presses OK.
inline ScriptedQuestions::ScriptedAnswer SaveWith(std::function<void(SaveChoicesDialog&)> choose = {}) {
    return [choose](QDialog& dialog) {
        auto& choices = static_cast<SaveChoicesDialog&>(dialog);
        if (choose) choose(choices);
        QTest::mouseClick(choices.OkButton, Qt::LeftButton);
        return choices.result();
    };
}

// "Process && save" under the given name with the given choices.
inline void ProcessAndSaveAs(ScriptedQuestions& questions, MainWindow& window, const QString& path,
                             std::function<void(SaveChoicesDialog&)> choose = {}) {
    questions.FileAnswers.push_back(path);
    questions.DialogAnswers.push_back(SaveWith(std::move(choose)));
    QTest::mouseClick(ProcessSaveButton(window), Qt::LeftButton);
    QVERIFY(SettleWriting(window));
}

}  // namespace kelvaro::testing
