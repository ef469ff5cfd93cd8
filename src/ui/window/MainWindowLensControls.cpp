// The top bar's lens, camera, focal-length and warp controls and what they
// tell the lens model. The lens, camera and focal handlers always refresh;
// only the warp holds back while program code is setting controls.

#include <QSignalBlocker>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "engine/EngineSetup.h"
#include "engine/LensPreparation.h"
#include "lens/LensProfile.h"
#include "ui/panels/ControlHelpers.h"
#include "ui/window/MainWindow.h"

namespace kelvaro {

void MainWindow::ConnectLensControls() {
    connect(LensCombo, &QComboBox::currentIndexChanged, this, [this] {
        LensChosen();
        ApplyPresetForLens();
    });
    connect(CameraCombo, &QComboBox::currentIndexChanged, this, [this] { CameraChosen(); });
    connect(FocalBox, &QSpinBox::valueChanged, this, [this] { FocalLengthChanged(); });
    connect(WarpSlider, &QSlider::valueChanged, this, [this] { WarpSliderMoved(); });
    connect(WarpBox, &QSpinBox::valueChanged, this, [this] { WarpChanged(); });
    connect(WarpZeroButton, &QToolButton::clicked, this, [this] { ResetWarp(); });
    connect(OptionsButton, &QToolButton::clicked, this, [this] { OpenOptions(); });
    connect(AboutButton, &QToolButton::clicked, this, [this] { OpenAbout(); });
}

void MainWindow::LensChosen() {
    SelectLens(*Model, LensCombo->currentIndex() + 1, CurrentCorrections());
    // A new lens always starts from its own default camera.
    FillCameraTable(*Model, CameraList.get());
    switch (Model->LensType) {
    case kLensTypeRectilinear: {
        const CorrectionField& focal = CorrectionFieldNamed("focal");
        FocalBox->show();
        FocalUnitLabel->show();
        FocalBox->setRange(static_cast<int>(focal.Low), static_cast<int>(focal.High));
        UpdateRectilinearAngle(*Model, CurrentCorrections());
        break;
    }
    case kLensTypeZoomFisheye:
        FocalBox->show();
        FocalUnitLabel->show();
        FocalBox->setRange(Model->FocalMin, Model->FocalMax);
        break;
    default:
        FocalBox->hide();
        FocalUnitLabel->hide();
        break;
    }
    RefreshPreview();
}

// Program code choosing: the list's own signal stays quiet, so no preset for
// the lens is applied on top of what is being set.
void MainWindow::ChooseLensPosition(int position) {
    {
        const QSignalBlocker quiet(LensCombo);
        LensCombo->setCurrentIndex(position);
    }
    LensChosen();
}

void MainWindow::ChooseCameraPosition(int position) {
    {
        const QSignalBlocker quiet(CameraCombo);
        CameraCombo->setCurrentIndex(position);
    }
    CameraChosen();
}

void MainWindow::CameraChosen() {
    ReselectCamera();
    RefreshPreview();
}

void MainWindow::FocalLengthChanged() {
    UpdateRectilinearAngle(*Model, CurrentCorrections());
    RefreshPreview();
}

void MainWindow::WarpSliderMoved() { WarpBox->setValue(WarpSlider->value()); }

void MainWindow::WarpChanged() {
    WarpSlider->setValue(WarpBox->value());
    PaintBoxColour(WarpBox, WarpBox->value() != 0);
    if (UpdatingControls) return;
    ReselectCamera();
    RefreshPreview();
}

void MainWindow::ResetWarp() { WarpBox->setValue(0); }

void MainWindow::ReselectCamera() {
    const Corrections values = CurrentCorrections();
    SelectCamera(*Model, CameraCombo->currentIndex(), values);
    UpdateRectilinearAngle(*Model, values);
}

}  // namespace kelvaro
