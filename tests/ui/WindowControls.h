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
#include "ui/window/MainWindow.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/preview/PreviewView.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/dialogs/UnsavedWorkDialog.h"

namespace kelvaro {

struct MainWindowInternals {
    static bool& UpdatingControls(MainWindow& window) { return window.UpdatingControls; }
    static WindowActivity& Activity(MainWindow& window) { return window.CurrentActivity; }
    static LensModel& Lens(MainWindow& window) { return *window.Model; }
    static bool FirstShow(const MainWindow& window) { return window.FirstShow; }
    static const QString& ProgramFolder(const MainWindow& window) { return window.ProgramFolder; }
};

namespace testing {

inline QComboBox* LensCombo(const QObject& window) { return Named<QComboBox>(window, QStringLiteral("LensCombo")); }
inline QSpinBox* FocalBox(const QObject& window) { return Named<QSpinBox>(window, QStringLiteral("FocalBox")); }
inline QLabel* FocalUnitLabel(const QObject& window) { return Named<QLabel>(window, QStringLiteral("FocalUnitLabel")); }
inline QComboBox* CameraCombo(const QObject& window) { return Named<QComboBox>(window, QStringLiteral("CameraCombo")); }
inline QLabel* WarpLabel(const QObject& window) { return Named<QLabel>(window, QStringLiteral("WarpLabel")); }
inline QSlider* WarpSlider(const QObject& window) { return Named<QSlider>(window, QStringLiteral("WarpSlider")); }
inline QSpinBox* WarpBox(const QObject& window) { return Named<QSpinBox>(window, QStringLiteral("WarpBox")); }
inline QToolButton* WarpZeroButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("WarpZeroButton"));
}
inline QToolButton* GridButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("GridButton"));
}
inline QToolButton* OptionsButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("OptionsButton"));
}
inline QToolButton* BatchButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("BatchButton"));
}
inline QToolButton* AboutButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("AboutButton"));
}
inline PreviewView* PreviewArea(const QObject& window) {
    return Named<PreviewView>(window, QStringLiteral("PreviewArea"));
}
inline QWidget* RightColumn(const QObject& window) { return Named<QWidget>(window, QStringLiteral("RightColumn")); }
inline QPushButton* LoadButton(const QObject& window) {
    return Named<QPushButton>(window, QStringLiteral("LoadButton"));
}
inline QPushButton* ProcessSaveButton(const QObject& window) {
    return Named<QPushButton>(window, QStringLiteral("ProcessSaveButton"));
}
inline QRadioButton* BeforeRadio(const QObject& window) {
    return Named<QRadioButton>(window, QStringLiteral("BeforeRadio"));
}
inline QRadioButton* AfterRadio(const QObject& window) {
    return Named<QRadioButton>(window, QStringLiteral("AfterRadio"));
}
inline QToolButton* ZoomButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("ZoomButton"));
}
inline QToolButton* SplitButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("SplitButton"));
}
inline QPushButton* DefaultsButton(const QObject& window) {
    return Named<QPushButton>(window, QStringLiteral("DefaultsButton"));
}
inline CorrectionRow* InitialRotationRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("InitialRotationRow"));
}
inline CorrectionRow* PerspectiveVRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("PerspectiveVRow"));
}
inline CorrectionRow* PerspectiveHRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("PerspectiveHRow"));
}
inline QRadioButton* NoChangeRadio(const QObject& window) {
    return Named<QRadioButton>(window, QStringLiteral("NoChangeRadio"));
}
inline QRadioButton* RectilinearRadio(const QObject& window) {
    return Named<QRadioButton>(window, QStringLiteral("RectilinearRadio"));
}
inline QRadioButton* CylindricalVRadio(const QObject& window) {
    return Named<QRadioButton>(window, QStringLiteral("CylindricalVRadio"));
}
inline QRadioButton* CylindricalHRadio(const QObject& window) {
    return Named<QRadioButton>(window, QStringLiteral("CylindricalHRadio"));
}
inline QCheckBox* LinearCheck(const QObject& window) { return Named<QCheckBox>(window, QStringLiteral("LinearCheck")); }
inline QCheckBox* FitCornersCheck(const QObject& window) {
    return Named<QCheckBox>(window, QStringLiteral("FitCornersCheck"));
}
inline CorrectionRow* CenterEdgesVRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("CenterEdgesVRow"));
}
inline CorrectionRow* CenterEdgesHRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("CenterEdgesHRow"));
}
inline CorrectionRow* SlimFatRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("SlimFatRow"));
}
inline CorrectionRow* FinalRotationRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("FinalRotationRow"));
}
inline CorrectionRow* DistortionRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("DistortionRow"));
}
inline CorrectionRow* HVRatioRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("HVRatioRow"));
}
inline CorrectionRow* ScaleRow(const QObject& window) {
    return Named<CorrectionRow>(window, QStringLiteral("ScaleRow"));
}
inline QLabel* CropRatioLabel(const QObject& window) { return Named<QLabel>(window, QStringLiteral("CropRatioLabel")); }
inline QCheckBox* AutoCropCheck(const QObject& window) {
    return Named<QCheckBox>(window, QStringLiteral("AutoCropCheck"));
}
inline QCheckBox* KeepProportionsCheck(const QObject& window) {
    return Named<QCheckBox>(window, QStringLiteral("KeepProportionsCheck"));
}
inline QToolButton* ResetFrameButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("ResetFrameButton"));
}
inline QToolButton* MoveLeftButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("MoveLeftButton"));
}
inline QToolButton* MoveRightButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("MoveRightButton"));
}
inline QToolButton* MoveUpButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("MoveUpButton"));
}
inline QToolButton* MoveDownButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("MoveDownButton"));
}
inline QToolButton* MoveCenterButton(const QObject& window) {
    return Named<QToolButton>(window, QStringLiteral("MoveCenterButton"));
}
inline QProgressBar* ProgressBar(const QObject& window) {
    return Named<QProgressBar>(window, QStringLiteral("ProgressBar"));
}
inline QFrame* StatusFrame(const QObject& window) { return Named<QFrame>(window, QStringLiteral("StatusFrame")); }
inline QLabel* StatusLabel(const QObject& window) { return Named<QLabel>(window, QStringLiteral("StatusLabel")); }
inline AboutDialog* AboutWindow(const QObject& window) {
    return Named<AboutDialog>(window, QStringLiteral("AboutWindow"));
}
inline OptionsDialog* OptionsWindow(const QObject& window) {
    return Named<OptionsDialog>(window, QStringLiteral("OptionsWindow"));
}
inline SaveChoicesDialog* SaveChoicesWindow(const QObject& window) {
    return Named<SaveChoicesDialog>(window, QStringLiteral("SaveChoicesWindow"));
}
inline UnsavedWorkDialog* UnsavedWorkQuestion(const QObject& window) {
    return Named<UnsavedWorkDialog>(window, QStringLiteral("UnsavedWorkQuestion"));
}
inline BatchDialog* BatchWindow(const QObject& window) {
    return Named<BatchDialog>(window, QStringLiteral("BatchWindow"));
}

}  // namespace testing
}  // namespace kelvaro
