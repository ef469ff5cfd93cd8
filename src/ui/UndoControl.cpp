#include "ui/UndoControl.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "ui/CorrectionRow.h"
#include "ui/CropFrameOverlay.h"
#include "ui/MainWindow.h"
#include "ui/PreviewImage.h"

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

UndoControl::UndoControl(MainWindow& window) : QObject(&window), Window(window) {
    setObjectName(QStringLiteral("UndoControl"));
    // The history belongs to one photo: a new one starts it at the state the
    // load leaves, which the load marks as saved.
    connect(Window.Document, &PhotoDocument::PhotoChanged, this, [this] { Steps = UndoHistory(); });
    connect(Window.Document, &PhotoDocument::Saved, this, [this] {
        if (!Steps.Started() && Window.PhotoLoaded()) Steps.Start(CurrentState());
    });
    // Every change that alters the picture passes the refresh; the frame's
    // own changes do not, so they report here by themselves.
    connect(&Window, &MainWindow::RefreshRan, this, [this] { Record(); });
    connect(Window.CropFrame, &CropFrameOverlay::FrameDragged, this, [this] { Record(); });
    connect(Window.ResetFrameButton, &QToolButton::clicked, this, [this] { Record(); });
    // The render places the frame over the picture it covers: part of the step that caused it.
    connect(Window.CropFrame, &CropFrameOverlay::FramePlaced, this, [this] {
        if (Steps.Started() && !Window.UpdatingControls) Steps.Amend(CurrentState());
    });

    for (QSlider* slider : Window.findChildren<QSlider*>()) {
        connect(slider, &QSlider::sliderPressed, this, [this] { BeginGesture(); });
        connect(slider, &QSlider::sliderReleased, this, [this] { EndGesture(); });
    }
    Window.PreviewCanvas->installEventFilter(this);
    for (const char* side : {"Left", "Right", "Top", "Bottom"})
        if (auto* bar = Window.findChild<QFrame*>(QStringLiteral("CropBar") + QString::fromLatin1(side)))
            bar->installEventFilter(this);
    // A box with the keyboard focus would take the keys as its own text undo.
    for (QAbstractSpinBox* box : Window.findChildren<QAbstractSpinBox*>()) box->installEventFilter(this);

    for (const QKeySequence& keys : kUndoKeys)
        connect(new QShortcut(keys, &Window), &QShortcut::activated, this, [this] { Undo(); });
    for (const QKeySequence& keys : kRedoKeys)
        connect(new QShortcut(keys, &Window), &QShortcut::activated, this, [this] { Redo(); });
}

EditState UndoControl::CurrentState() const { return {Window.CurrentCorrections(), Window.CurrentCropMargins()}; }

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
    if (Restoring || Window.UpdatingControls || !Steps.Started() || !Window.PhotoLoaded()) return;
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
    return Window.Activity == WindowActivity::Saving || Window.Activity == WindowActivity::Batch ||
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

// The controls are set as a load of the settings sets them. Meanwhile the
// window counts as previewing, so their handlers' refreshes only update the
// buttons; once all hold the step's values, one refresh shows it (or the
// render already running notices them).
void UndoControl::Restore(const EditState& state) {
    const Corrections& v = state.Values;
    const Corrections before = Window.CurrentCorrections();
    Restoring = true;
    ActivityScope previewing(Window.Activity, WindowActivity::Previewing);
    Window.UpdatingControls = true;

    Window.InitialRotationRow->SetValue(v.Rotation);
    Window.PerspectiveVRow->SetValue(v.PerspectiveV);
    Window.PerspectiveHRow->SetValue(v.PerspectiveH);
    Window.CenterEdgesVRow->SetValue(v.CenterEdgesV);
    Window.CenterEdgesHRow->SetValue(v.CenterEdgesH);
    Window.SlimFatRow->SetValue(v.SlimFat);
    Window.FinalRotationRow->SetValue(v.RotationFinal);
    Window.DistortionRow->SetValue(v.Distortion);
    Window.HVRatioRow->SetValue(v.HV);
    Window.ScaleRow->SetValue(v.Scale);
    switch (v.Projection) {
    case ProjectionKind::NoChange: Window.NoChangeRadio->setChecked(true); break;
    case ProjectionKind::Rectilinear: Window.RectilinearRadio->setChecked(true); break;
    case ProjectionKind::CylindricalV: Window.CylindricalVRadio->setChecked(true); break;
    case ProjectionKind::CylindricalH: Window.CylindricalHRadio->setChecked(true); break;
    }
    Window.LinearCheck->setChecked(v.Linear);
    Window.FitCornersCheck->setChecked(v.FitCorners);
    Window.AutoCropCheck->setChecked(v.AutoCrop);
    Window.KeepProportionsCheck->setChecked(v.KeepProportions);
    Window.KeepProportionsCheck->setEnabled(v.AutoCrop);

    // The focal length first so that the lens handler sees it, and again
    // once the lens has set the box's range.
    Window.FocalBox->setValue(v.FocalLength);
    const bool lensChanged = before.LensPosition != v.LensPosition;
    if (lensChanged) {
        {
            const QSignalBlocker quiet(Window.LensCombo);
            Window.LensCombo->setCurrentIndex(v.LensPosition);
        }
        Window.LensChosen();
    }
    Window.FocalBox->setValue(v.FocalLength);
    Window.WarpBox->setValue(v.Warp);
    if (lensChanged || before.CameraPosition != v.CameraPosition || before.Warp != v.Warp) {
        {
            const QSignalBlocker quiet(Window.CameraCombo);
            Window.CameraCombo->setCurrentIndex(v.CameraPosition);
        }
        Window.CameraChosen();
    }
    Window.Document->ShiftX = v.ShiftX;
    Window.Document->ShiftY = v.ShiftY;
    Window.CropFrame->SetMargins(state.Frame);

    Window.UpdatingControls = false;
    Restoring = false;
}

void UndoControl::Show(const EditState& state) {
    Restore(state);
    Window.RefreshPreview();
}

}  // namespace kelvaro
