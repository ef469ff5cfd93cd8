/*
 * Gives UI tests a way into the main window: one accessor per control or dialog, found by its
 * object name below the window, and a few direct reads and writes of the window's own members.
 * `MainWindowInternals` reaches members a script could not touch, going through the window's own
 * method where one exists, so the state a test sets matches what the window would set itself. The
 * X-macro list is written once and expanded into accessors. Adding a control needs one line, and
 * its object name must equal the name in that line.
 */
#pragma once
// The main window's controls and dialogs, found by their object names as a
// user's script finds them, and the inner state a test sets the way the
// window's own code does.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include "UiTestSupport.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/batch/BatchDialog.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/panels/LensPanel.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/preview/PreviewView.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/dialogs/UnsavedWorkDialog.h"

namespace kelvaro {

// Every member is static and takes the window by reference. `Activity` returns a live reference,
// so a test that changes it changes the window's state. `ProgramFolder` returns a reference that
// lives as long as the window does.
struct MainWindowInternals {
    static void SetUpdatingControls(MainWindow& window, bool updating) { window.SetUpdatingControls(updating); }
    static WindowActivity& Activity(MainWindow& window) { return window.CurrentActivity; }
    static bool FirstShow(const MainWindow& window) { return window.FirstShow; }
    static const QString& ProgramFolder(const MainWindow& window) { return window.ProgramFolder; }
};

namespace testing {

// Every control and dialog of the main window a test drives, as (type, object name);
// each gives an accessor of that name: LensCombo(window) is the QComboBox "LensCombo".
#define KELVARO_WINDOW_CONTROLS(X)            \
    X(LensPanel, LensControls)                \
    X(QComboBox, LensCombo)                   \
    X(QSpinBox, FocalBox)                     \
    X(QLabel, FocalUnitLabel)                 \
    X(QComboBox, CameraCombo)                 \
    X(QLabel, WarpLabel)                      \
    X(QSlider, WarpSlider)                    \
    X(QSpinBox, WarpBox)                      \
    X(QToolButton, WarpZeroButton)            \
    X(QToolButton, GridButton)                \
    X(QToolButton, OptionsButton)             \
    X(QToolButton, BatchButton)               \
    X(QToolButton, AboutButton)               \
    X(PreviewView, PreviewArea)               \
    X(QWidget, RightColumn)                   \
    X(QPushButton, LoadButton)                \
    X(QPushButton, ProcessSaveButton)         \
    X(QRadioButton, BeforeRadio)              \
    X(QRadioButton, AfterRadio)               \
    X(QToolButton, ZoomButton)                \
    X(QToolButton, SplitButton)               \
    X(QPushButton, DefaultsButton)            \
    X(CorrectionRow, InitialRotationRow)      \
    X(CorrectionRow, PerspectiveVRow)         \
    X(CorrectionRow, PerspectiveHRow)         \
    X(QRadioButton, NoChangeRadio)            \
    X(QRadioButton, RectilinearRadio)         \
    X(QRadioButton, CylindricalVRadio)        \
    X(QRadioButton, CylindricalHRadio)        \
    X(QCheckBox, LinearCheck)                 \
    X(QCheckBox, FitCornersCheck)             \
    X(CorrectionRow, CenterEdgesVRow)         \
    X(CorrectionRow, CenterEdgesHRow)         \
    X(CorrectionRow, SlimFatRow)              \
    X(CorrectionRow, FinalRotationRow)        \
    X(CorrectionRow, DistortionRow)           \
    X(CorrectionRow, HVRatioRow)              \
    X(CorrectionRow, ScaleRow)                \
    X(QLabel, CropRatioLabel)                 \
    X(QCheckBox, AutoCropCheck)               \
    X(QCheckBox, KeepProportionsCheck)        \
    X(QCheckBox, CropInsideCheck)             \
    X(QToolButton, ResetFrameButton)          \
    X(QToolButton, MoveLeftButton)            \
    X(QToolButton, MoveRightButton)           \
    X(QToolButton, MoveUpButton)              \
    X(QToolButton, MoveDownButton)            \
    X(QToolButton, MoveCenterButton)          \
    X(QProgressBar, ProgressBar)              \
    X(QFrame, StatusFrame)                    \
    X(QLabel, StatusLabel)                    \
    X(AboutDialog, AboutWindow)               \
    X(OptionsDialog, OptionsWindow)           \
    X(SaveChoicesDialog, SaveChoicesWindow)   \
    X(UnsavedWorkDialog, UnsavedWorkQuestion) \
    X(BatchDialog, BatchWindow)

// `#Name` turns the macro argument into the searched string, so an accessor's name and the object
// name it looks up can never differ. The lookup starts at any `QObject`, so the dialogs in the
// list are found under the window the same way as its controls.
#define KELVARO_WINDOW_CONTROL(Type, Name) \
    inline Type* Name(const QObject& window) { return Named<Type>(window, QStringLiteral(#Name)); }
// Expands the list once into inline accessors such as `LensCombo(window)`. The helper macro is
// undefined afterwards, but the list macro stays defined for any other expansion.
KELVARO_WINDOW_CONTROLS(KELVARO_WINDOW_CONTROL)
#undef KELVARO_WINDOW_CONTROL

}  // namespace testing
}  // namespace kelvaro
