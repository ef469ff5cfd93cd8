// The correction rows. The exact box owns each fractional value: a slider or
// stepping box only passes its value on to the exact box, whose handler sets
// the others, the engine's rotation, the colour, and asks for the refresh.
// Setting a control to the value it holds raises no change, which ends each chain.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "ui/ControlHelpers.h"
#include "ui/MainWindow.h"

namespace kelvaro {

void MainWindow::ConnectAdjustments() {
    auto on = [this](auto* sender, auto signal, void (MainWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    using Box = QDoubleSpinBox;
    on(InitialRotationSlider, &QSlider::valueChanged, &MainWindow::InitialRotationSliderMoved);
    on(InitialRotationBox, &Box::valueChanged, &MainWindow::InitialRotationChanged);
    on(InitialRotationStepBox, &Box::valueChanged, &MainWindow::InitialRotationStepped);
    on(InitialRotationZeroButton, &QToolButton::clicked, &MainWindow::ZeroInitialRotation);
    on(PerspectiveVSlider, &QSlider::valueChanged, &MainWindow::PerspectiveVSliderMoved);
    on(PerspectiveVBox, &Box::valueChanged, &MainWindow::PerspectiveVChanged);
    on(PerspectiveVStepBox, &Box::valueChanged, &MainWindow::PerspectiveVStepped);
    on(PerspectiveVZeroButton, &QToolButton::clicked, &MainWindow::ZeroPerspectiveV);
    on(PerspectiveHSlider, &QSlider::valueChanged, &MainWindow::PerspectiveHSliderMoved);
    on(PerspectiveHBox, &Box::valueChanged, &MainWindow::PerspectiveHChanged);
    on(PerspectiveHStepBox, &Box::valueChanged, &MainWindow::PerspectiveHStepped);
    on(PerspectiveHZeroButton, &QToolButton::clicked, &MainWindow::ZeroPerspectiveH);

    on(CenterEdgesVSlider, &QSlider::valueChanged, &MainWindow::CenterEdgesVSliderMoved);
    on(CenterEdgesVBox, &QSpinBox::valueChanged, &MainWindow::CenterEdgesVChanged);
    on(CenterEdgesVZeroButton, &QToolButton::clicked, &MainWindow::ZeroCenterEdgesV);
    on(CenterEdgesHSlider, &QSlider::valueChanged, &MainWindow::CenterEdgesHSliderMoved);
    on(CenterEdgesHBox, &QSpinBox::valueChanged, &MainWindow::CenterEdgesHChanged);
    on(CenterEdgesHZeroButton, &QToolButton::clicked, &MainWindow::ZeroCenterEdgesH);
    on(SlimFatSlider, &QSlider::valueChanged, &MainWindow::SlimFatSliderMoved);
    on(SlimFatBox, &QSpinBox::valueChanged, &MainWindow::SlimFatChanged);
    on(SlimFatZeroButton, &QToolButton::clicked, &MainWindow::ZeroSlimFat);

    on(FinalRotationSlider, &QSlider::valueChanged, &MainWindow::FinalRotationSliderMoved);
    on(FinalRotationBox, &Box::valueChanged, &MainWindow::FinalRotationChanged);
    on(FinalRotationStepBox, &Box::valueChanged, &MainWindow::FinalRotationStepped);
    on(FinalRotationZeroButton, &QToolButton::clicked, &MainWindow::ZeroFinalRotation);
    on(DistortionSlider, &QSlider::valueChanged, &MainWindow::DistortionSliderMoved);
    on(DistortionBox, &Box::valueChanged, &MainWindow::DistortionChanged);
    on(DistortionStepBox, &Box::valueChanged, &MainWindow::DistortionStepped);
    on(DistortionZeroButton, &QToolButton::clicked, &MainWindow::ZeroDistortion);
    on(HVRatioSlider, &QSlider::valueChanged, &MainWindow::HVRatioSliderMoved);
    on(HVRatioBox, &QSpinBox::valueChanged, &MainWindow::HVRatioChanged);
    on(HVRatioZeroButton, &QToolButton::clicked, &MainWindow::ZeroHVRatio);
    on(ScaleSlider, &QSlider::valueChanged, &MainWindow::ScaleSliderMoved);
    on(ScaleBox, &QSpinBox::valueChanged, &MainWindow::ScaleChanged);
    on(ScaleZeroButton, &QToolButton::clicked, &MainWindow::ZeroScale);

    on(DefaultsButton, &QPushButton::clicked, &MainWindow::ResetToDefaults);

    // The projection choices refresh directly, whatever UpdatingControls says.
    // Only the button that becomes selected reports, so one change refreshes once.
    for (QRadioButton* radio : {NoChangeRadio, RectilinearRadio, CylindricalVRadio, CylindricalHRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected) RefreshPreview();
        });
    on(LinearCheck, &QCheckBox::toggled, &MainWindow::RefreshPreview);
    on(FitCornersCheck, &QCheckBox::toggled, &MainWindow::RefreshPreview);
    on(BeforeRadio, &QRadioButton::clicked, &MainWindow::RefreshPreview);
}

// Initial rotation.

void MainWindow::InitialRotationSliderMoved() {
    SetBoxValue(InitialRotationBox, InitialRotationSlider->value() / 100.0);
}

void MainWindow::InitialRotationChanged() {
    const double value = InitialRotationBox->value();
    InitialRotationSlider->setValue(SliderPosition(value));
    SetBoxValue(InitialRotationStepBox, value);
    PaintBoxColour(InitialRotationBox, value != 0);
    RequestRefresh();
}

void MainWindow::InitialRotationStepped() { SetBoxValue(InitialRotationBox, InitialRotationStepBox->value()); }

void MainWindow::ZeroInitialRotation() {
    SetBoxValue(InitialRotationBox, 0);
}

// Perspective V.

void MainWindow::PerspectiveVSliderMoved() { SetBoxValue(PerspectiveVBox, PerspectiveVSlider->value() / 100.0); }

void MainWindow::PerspectiveVChanged() {
    const double value = PerspectiveVBox->value();
    SetBoxValue(PerspectiveVStepBox, value);
    PerspectiveVSlider->setValue(SliderPosition(value));
    PaintBoxColour(PerspectiveVBox, value != 0);
    RequestRefresh();
}

void MainWindow::PerspectiveVStepped() { SetBoxValue(PerspectiveVBox, PerspectiveVStepBox->value()); }

void MainWindow::ZeroPerspectiveV() { SetBoxValue(PerspectiveVBox, 0); }

// Perspective H.

void MainWindow::PerspectiveHSliderMoved() { SetBoxValue(PerspectiveHBox, PerspectiveHSlider->value() / 100.0); }

void MainWindow::PerspectiveHChanged() {
    const double value = PerspectiveHBox->value();
    SetBoxValue(PerspectiveHStepBox, value);
    PerspectiveHSlider->setValue(SliderPosition(value));
    PaintBoxColour(PerspectiveHBox, value != 0);
    RequestRefresh();
}

void MainWindow::PerspectiveHStepped() { SetBoxValue(PerspectiveHBox, PerspectiveHStepBox->value()); }

// Zeroes the stepping box, which carries the 0 on to the exact box.
void MainWindow::ZeroPerspectiveH() { SetBoxValue(PerspectiveHStepBox, 0); }

// Centre/edges, slim/fat.

void MainWindow::CenterEdgesVSliderMoved() { CenterEdgesVBox->setValue(CenterEdgesVSlider->value()); }

void MainWindow::CenterEdgesVChanged() {
    CenterEdgesVSlider->setValue(CenterEdgesVBox->value());
    PaintBoxColour(CenterEdgesVBox, CenterEdgesVBox->value() != 0);
    RequestRefresh();
}

void MainWindow::ZeroCenterEdgesV() { CenterEdgesVBox->setValue(0); }

void MainWindow::CenterEdgesHSliderMoved() { CenterEdgesHBox->setValue(CenterEdgesHSlider->value()); }

void MainWindow::CenterEdgesHChanged() {
    CenterEdgesHSlider->setValue(CenterEdgesHBox->value());
    PaintBoxColour(CenterEdgesHBox, CenterEdgesHBox->value() != 0);
    RequestRefresh();
}

void MainWindow::ZeroCenterEdgesH() { CenterEdgesHBox->setValue(0); }

void MainWindow::SlimFatSliderMoved() { SlimFatBox->setValue(SlimFatSlider->value()); }

void MainWindow::SlimFatChanged() {
    SlimFatSlider->setValue(SlimFatBox->value());
    PaintBoxColour(SlimFatBox, SlimFatBox->value() != 0);
    RequestRefresh();
}

void MainWindow::ZeroSlimFat() { SlimFatBox->setValue(0); }

// Final rotation.

void MainWindow::FinalRotationSliderMoved() {
    SetBoxValue(FinalRotationBox, FinalRotationSlider->value() / 100.0);
}

void MainWindow::FinalRotationChanged() {
    const double value = FinalRotationBox->value();
    FinalRotationSlider->setValue(SliderPosition(value));
    SetBoxValue(FinalRotationStepBox, value);
    PaintBoxColour(FinalRotationBox, value != 0);
    RequestRefresh();
}

void MainWindow::FinalRotationStepped() { SetBoxValue(FinalRotationBox, FinalRotationStepBox->value()); }

void MainWindow::ZeroFinalRotation() {
    SetBoxValue(FinalRotationBox, 0);
}

// Distortion: here the wide box is the exact one (DistortionBox) and the
// narrow one steps (DistortionStepBox).

void MainWindow::DistortionSliderMoved() { SetBoxValue(DistortionBox, DistortionSlider->value() / 100.0); }

void MainWindow::DistortionChanged() {
    const double value = DistortionBox->value();
    SetBoxValue(DistortionStepBox, value);
    DistortionSlider->setValue(SliderPosition(value));
    PaintBoxColour(DistortionBox, value != 0);
    RequestRefresh();
}

void MainWindow::DistortionStepped() { SetBoxValue(DistortionBox, DistortionStepBox->value()); }

void MainWindow::ZeroDistortion() { SetBoxValue(DistortionStepBox, 0); }

// H/V ratio and scale.

void MainWindow::HVRatioSliderMoved() { HVRatioBox->setValue(HVRatioSlider->value()); }

void MainWindow::HVRatioChanged() {
    HVRatioSlider->setValue(HVRatioBox->value());
    PaintBoxColour(HVRatioBox, HVRatioBox->value() != 0);
    RequestRefresh();
}

void MainWindow::ZeroHVRatio() { HVRatioBox->setValue(0); }

void MainWindow::ScaleSliderMoved() { ScaleBox->setValue(ScaleSlider->value()); }

void MainWindow::ScaleChanged() {
    ScaleSlider->setValue(ScaleBox->value());
    PaintBoxColour(ScaleBox, ScaleBox->value() != 0);
    RequestRefresh();
}

void MainWindow::ZeroScale() { ScaleBox->setValue(0); }

// "Default": every correction back to its start value with one refresh at the
// end; the projection choices refresh as they change, being the refresh
// themselves. Lens, camera, focal length, warp and crop settings stay.
void MainWindow::ResetToDefaults() {
    UpdatingControls = true;
    SetBoxValue(InitialRotationBox, 0);
    SetBoxValue(PerspectiveVBox, 0);
    SetBoxValue(PerspectiveHBox, 0);
    CenterEdgesHBox->setValue(0);
    CenterEdgesVBox->setValue(0);
    SetBoxValue(FinalRotationBox, 0);
    SetBoxValue(DistortionBox, 0);
    HVRatioBox->setValue(0);
    ScaleBox->setValue(0);
    SlimFatBox->setValue(0);
    CylindricalVRadio->setChecked(true);
    LinearCheck->setChecked(true);
    FitCornersCheck->setChecked(true);
    UpdatingControls = false;
    Document->ShiftX = 0;
    Document->ShiftY = 0;
    RefreshPreview();
}

}  // namespace kelvaro
