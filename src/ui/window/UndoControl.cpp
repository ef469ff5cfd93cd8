#include "ui/window/UndoControl.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QShortcut>
#include <QSlider>

#include "ui/window/MainWindow.h"

namespace kelvaro {

namespace {

const QKeySequence kUndoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QKeySequence kRedoKeys[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};

bool IsUndoOrRedoKey(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (const QKeySequence& s : kUndoKeys)
        if (s == pressed) return true;
    for (const QKeySequence& s : kRedoKeys)
        if (s == pressed) return true;
    return false;
}

}  // namespace

UndoControl::UndoControl(MainWindow& window, const WindowParts& parts) : QObject(&window), Window(window) {
    setObjectName(QStringLiteral("UndoControl"));
    // The history belongs to one photo: a new one starts it at the state the
    // load leaves, which the load marks as saved.
    connect(&Window.Document(), &PhotoDocument::PhotoChanged, this, [this] { Steps = UndoHistory(); });
    connect(&Window.Document(), &PhotoDocument::Saved, this, [this] {
        if (!Steps.Started() && Window.PhotoLoaded()) Steps.Start(CurrentState());
    });
    // Every change that alters the picture passes the refresh; the frame's
    // own changes do not, so they report here by themselves.
    connect(&Window, &MainWindow::RefreshRan, this, [this] { Record(); });
    // Detected values are the photo's starting point, not a step to undo.
    connect(&Window, &MainWindow::LensDetected, this, [this] {
        Steps = UndoHistory();
        Steps.Start(CurrentState());
    });
    connect(&Window, &MainWindow::FrameChangedByUser, this, [this] { Record(); });
    // The render places the frame over the picture it covers: part of the step that caused it.
    connect(&Window, &MainWindow::FrameFollowedRender, this, [this] {
        if (Steps.Started()) Steps.Amend(CurrentState());
    });

    for (QSlider* slider : parts.Sliders) {
        connect(slider, &QSlider::sliderPressed, this, [this] { BeginGesture(); });
        connect(slider, &QSlider::sliderReleased, this, [this] { EndGesture(); });
    }
    parts.Picture->installEventFilter(this);
    // A box with the keyboard focus would take the keys as its own text undo.
    for (QAbstractSpinBox* box : parts.Boxes) box->installEventFilter(this);

    for (const QKeySequence& keys : kUndoKeys)
        connect(new QShortcut(keys, &Window), &QShortcut::activated, this, [this] { Undo(); });
    for (const QKeySequence& keys : kRedoKeys)
        connect(new QShortcut(keys, &Window), &QShortcut::activated, this, [this] { Redo(); });
}

EditState UndoControl::CurrentState() const { return {Window.CurrentCorrections(), Window.CurrentFramePart()}; }

bool UndoControl::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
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
    if (Window.SettingControls() || !Steps.Started() || !Window.PhotoLoaded()) return;
    const EditState now = CurrentState();
    if (GestureOpen && GestureStepAdded) {
        Steps.Amend(now);
        return;
    }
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
    const bool editing = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
                         (!key.text().isEmpty() && key.text().front().isPrint() &&
                          !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (editing) {
        if (TypingBox == box) return;
        EndTyping();
        BeginGesture();
        TypingBox = box;
    } else if (TypingBox == box) {
        EndTyping();
    }
}

void UndoControl::EndTyping() {
    if (!TypingBox) return;
    TypingBox = nullptr;
    EndGesture();
}

// A save or a batch renders with the settings as they stand; they stay so until it ends.
bool UndoControl::HeldBack() const {
    return Window.Activity() == WindowActivity::Saving || Window.Activity() == WindowActivity::Batch ||
           !Window.PhotoLoaded();
}

void UndoControl::Undo() {
    EndTyping();
    if (HeldBack()) return;
    if (const auto state = Steps.Undo()) Show(*state);
}

void UndoControl::Redo() {
    EndTyping();
    if (HeldBack()) return;
    if (const auto state = Steps.Redo()) Show(*state);
}

void UndoControl::Show(const EditState& state) { Window.ApplyCorrections(state.Values, state.FramePart); }

}  // namespace kelvaro
