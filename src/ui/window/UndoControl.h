#pragma once
// Undo and redo for the main window: every change of the corrections, the
// lens choices or the crop frame that the user makes becomes one step of the
// loaded photo's UndoHistory, and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y walk
// through them. A slider or frame drag is one step from press to release, and
// a value typed into a box one step however many keys it takes.

#include <QObject>

class QKeyEvent;

#include "session/UndoHistory.h"
#include "ui/window/EditedPhoto.h"
#include "ui/window/WindowParts.h"

class QWidget;

namespace kelvaro {

class PhotoDocument;

class UndoControl : public QObject {
    Q_OBJECT

public:
    // A child of the window, attached once its controls exist; its keys work in `window`.
    UndoControl(QWidget& window, EditedPhoto& photo, const PhotoDocument& document, const WindowParts& parts);

    void Undo();
    void Redo();
    const UndoHistory& History() const { return Steps; }

    // What the window reports. A change that alters the picture (it passes the
    // refresh) or the user's own move of the frame: a step.
    void Record();
    // The photo's detected values: its starting point, not a step to undo.
    void StartFromHere();
    // The render placed the frame over the picture it covers: part of the step that caused it.
    void FrameFollowed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeginGesture();
    void EndGesture();
    bool HeldBack() const;
    // The controls set to the step, then the refresh that shows it.
    void Show(const EditState& state);
    // Typing into a box: one step per value, ended by Enter, an arrow step or leaving the box.
    void Typed(QObject* box, const QKeyEvent& key);
    void EndTyping();

    EditedPhoto& Photo;
    UndoHistory Steps;
    bool GestureOpen = false;
    bool GestureStepAdded = false;
    QObject* TypingBox = nullptr;
};

}  // namespace kelvaro
