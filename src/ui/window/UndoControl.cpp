/*
 * Turns the window's changes into steps of an UndoHistory. Window signals call Record. Gesture
 * flags make a slider drag, a frame drag on the picture or a value typed into a box add one step,
 * which later Records then amend. The event filter on the picture and the boxes opens and closes
 * these gestures. It also keeps a box's own text undo from taking the undo keys. A new photo
 * empties the history, which starts again from the next Saved or detected state.
 */
#include "ui/window/UndoControl.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QShortcut>
#include <QSlider>

#include "ui/window/PhotoDocument.h"

namespace kelvaro {

namespace {

// The same lists feed both the window's shortcuts and the box filter, so the keys a box gives up
// are exactly the keys that undo and redo.
const QKeySequence kUndoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QKeySequence kRedoKeys[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};

bool IsUndoOrRedoKey(const QKeyEvent& key) {
    // The combination includes the modifiers, so Ctrl+Z and Ctrl+Shift+Z compare as different
    // keys.
    const QKeySequence pressed(key.keyCombination());
    for (const QKeySequence& s : kUndoKeys)
        if (s == pressed) return true;
    for (const QKeySequence& s : kRedoKeys)
        if (s == pressed) return true;
    return false;
}

}  // namespace

UndoControl::UndoControl(QWidget& window, EditedPhoto& photo, const PhotoDocument& document,
                         const WindowParts& parts)
    : QObject(&window), Photo(photo) {
    setObjectName(QStringLiteral("UndoControl"));
    // The history belongs to one photo: a new one starts it at the state the
    // load leaves, which the load marks as saved.
    connect(&document, &PhotoDocument::PhotoChanged, this, [this] { Steps = UndoHistory(); });
    connect(&document, &PhotoDocument::Saved, this, [this] {
        // Starts only a history that has not started yet, so a later save does not wipe the steps.
        if (!Steps.Started() && Photo.PhotoLoaded()) Steps.Start(Photo.CurrentEdit());
    });

    for (QSlider* slider : parts.Sliders) {
        connect(slider, &QSlider::sliderPressed, this, [this] { BeginGesture(); });
        connect(slider, &QSlider::sliderReleased, this, [this] { EndGesture(); });
    }
    parts.Picture->installEventFilter(this);
    // A box with the keyboard focus would take the keys as its own text undo.
    for (QAbstractSpinBox* box : parts.Boxes) box->installEventFilter(this);

    for (const QKeySequence& keys : kUndoKeys)
        connect(new QShortcut(keys, &window), &QShortcut::activated, this, [this] { Undo(); });
    for (const QKeySequence& keys : kRedoKeys)
        connect(new QShortcut(keys, &window), &QShortcut::activated, this, [this] { Redo(); });
}

void UndoControl::StartFromHere() {
    Steps = UndoHistory();
    Steps.Start(Photo.CurrentEdit());
}

void UndoControl::FrameFollowed() {
    if (Steps.Started()) Steps.Amend(Photo.CurrentEdit());
}

bool UndoControl::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Ignoring the override denies the box the key, so the window's shortcut fires. Returning
        // true also keeps the event from the box.
        if (qobject_cast<QAbstractSpinBox*>(watched) && IsUndoOrRedoKey(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (qobject_cast<QAbstractSpinBox*>(watched)) Typed(watched, *static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusOut:
        if (watched == TypingBox) EndTyping();
        break;
    case QEvent::MouseButtonPress:
        // A press on the picture or anything over it, such as the crop frame, brackets a drag as
        // one gesture.
        if (!qobject_cast<QAbstractSpinBox*>(watched)) BeginGesture();
        break;
    case QEvent::MouseButtonRelease:
        if (!qobject_cast<QAbstractSpinBox*>(watched)) EndGesture();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// Program code setting controls ("Default", a restore) records once, when it is done.
void UndoControl::Record() {
    // Changes made while the program sets the controls are skipped, as are changes before the
    // history starts or with no photo.
    if (Photo.SettingControls() || !Steps.Started() || !Photo.PhotoLoaded()) return;
    const EditState now = Photo.CurrentEdit();
    // For a drag with five refreshes, the first Record adds a step and each later one, including
    // the one at release, amends that same step.
    if (GestureOpen && GestureStepAdded) {
        Steps.Amend(now);
        return;
    }
    // The gesture is marked only when Steps.Record returns true, so a gesture that has added
    // nothing can still add its first step.
    if (Steps.Record(now) && GestureOpen) GestureStepAdded = true;
}

void UndoControl::BeginGesture() {
    GestureOpen = true;
    GestureStepAdded = false;
}

void UndoControl::EndGesture() {
    Record();
    GestureOpen = false;
    GestureStepAdded = false;
}

void UndoControl::Typed(QObject* box, const QKeyEvent& key) {
    // Backspace, Delete and printable text without Ctrl or Alt count as editing. Enter and the
    // arrow keys are not printable, so they end the typed value's step.
    const bool editing = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
                         (!key.text().isEmpty() && key.text().front().isPrint() &&
                          !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (editing) {
        // Further keys in the same box stay in the step already open.
        if (TypingBox == box) return;
        // Moving to another box closes the previous box's step before a new one opens.
        EndTyping();
        BeginGesture();
        TypingBox = box;
    } else if (TypingBox == box) {
        EndTyping();
    }
}

void UndoControl::EndTyping() {
    if (!TypingBox) return;
    // Cleared before EndGesture, so the FocusOut that may follow does not end it a second time.
    TypingBox = nullptr;
    EndGesture();
}

// A save or a batch renders with the settings as they stand; they stay so until it ends.
bool UndoControl::HeldBack() const {
    // No steps are walked while a save or a batch is running, or when no photo is loaded.
    return Photo.Activity() == WindowActivity::Saving || Photo.Activity() == WindowActivity::Batch ||
           !Photo.PhotoLoaded();
}

void UndoControl::Undo() {
    // A value still being typed is recorded first, so undo steps back from it and does not lose
    // it.
    EndTyping();
    if (HeldBack()) return;
    if (const auto state = Steps.Undo()) Show(*state);
}

void UndoControl::Redo() {
    EndTyping();
    if (HeldBack()) return;
    if (const auto state = Steps.Redo()) Show(*state);
}

void UndoControl::Show(const EditState& state) { Photo.ShowEdit(state); }

}  // namespace kelvaro
