#pragma once
// Undo and redo for the main window: every change of the corrections, the
// lens choices or the crop frame that the user makes becomes one step of the
// loaded photo's UndoHistory, and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y walk
// through them. A slider or frame drag is one step from press to release, and
// a value typed into a box one step however many keys it takes.

#include <QObject>

class QKeyEvent;

#include "session/UndoHistory.h"
#include "ui/window/WindowParts.h"

namespace kelvaro {

class MainWindow;

class UndoControl : public QObject {
    Q_OBJECT

public:
    // A child of the window, attached once its controls exist.
    UndoControl(MainWindow& window, const WindowParts& parts);

    EditState CurrentState() const;
    void Undo();
    void Redo();
    const UndoHistory& History() const { return Steps; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Record();
    void BeginGesture();
    void EndGesture();
    bool HeldBack() const;
    // The controls set to the step, then the refresh that shows it.
    void Show(const EditState& state);
    // Typing into a box: one step per value, ended by Enter, an arrow step or leaving the box.
    void Typed(QObject* box, const QKeyEvent& key);
    void EndTyping();

    MainWindow& Window;
    UndoHistory Steps;
    bool GestureOpen = false;
    bool GestureStepAdded = false;
    QObject* TypingBox = nullptr;
};

}  // namespace kelvaro
