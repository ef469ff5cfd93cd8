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
#include "ui/TForm1.h"

namespace kelvaro {

void TForm1::ConnectAdjustments() {
    // on wraps a parameterless handler, so the signal's own arguments are dropped and each handler
    // reads the control's current value itself.
    auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    using Box = QDoubleSpinBox;
    on(RotationTrack, &QSlider::valueChanged, &TForm1::RotationTrackChange);
    on(RotateEdit, &Box::valueChanged, &TForm1::RotateEditChange);
    on(RotateEdit100, &Box::valueChanged, &TForm1::RotateEdit100Change);
    on(RotateZeroButton, &QToolButton::clicked, &TForm1::RotateZeroButtonClick);
    on(PerspectiveTrack, &QSlider::valueChanged, &TForm1::PerspectiveTrackChange);
    on(PerspectiveEdit, &Box::valueChanged, &TForm1::PerspectiveEditChange);
    on(PerspectiveEdit100, &Box::valueChanged, &TForm1::PerspectiveEdit100Change);
    on(PerspectiveZeroButton3, &QToolButton::clicked, &TForm1::PerspectiveZeroButton3Click);
    on(PerspectiveTrackH, &QSlider::valueChanged, &TForm1::PerspectiveTrackHChange);
    on(PerspectiveEditH, &Box::valueChanged, &TForm1::PerspectiveEditHChange);
    on(PerspectiveEditH100, &Box::valueChanged, &TForm1::PerspectiveEditH100Change);
    on(PerspectiveZeroButton, &QToolButton::clicked, &TForm1::PerspectiveZeroButtonClick);

    on(TrackFiV, &QSlider::valueChanged, &TForm1::TrackFiVChange);
    on(SpinFiV, &QSpinBox::valueChanged, &TForm1::SpinFiVChange);
    on(RotateZeroButton9, &QToolButton::clicked, &TForm1::RotateZeroButton9Click);
    on(TrackFiH, &QSlider::valueChanged, &TForm1::TrackFiHChange);
    on(SpinFiH, &QSpinBox::valueChanged, &TForm1::ScrollFiChange);
    on(RotateZeroButton5, &QToolButton::clicked, &TForm1::RotateZeroButton5Click);
    on(TrackFat, &QSlider::valueChanged, &TForm1::TrackFatChange);
    on(SpinFat, &QSpinBox::valueChanged, &TForm1::SpinFatChange);
    on(RotateZeroButton8, &QToolButton::clicked, &TForm1::RotateZeroButton8Click);

    on(RotationTrackF, &QSlider::valueChanged, &TForm1::RotationTrackFChange);
    on(RotateEditF, &Box::valueChanged, &TForm1::Rotation2Change);
    on(RotateEdit100F, &Box::valueChanged, &TForm1::RotateEdit100FChange);
    on(RotateZeroButton1, &QToolButton::clicked, &TForm1::RotateZeroButton1Click);
    on(DistortionTrack, &QSlider::valueChanged, &TForm1::DistortionTrackChange);
    on(DistortionEdit100, &Box::valueChanged, &TForm1::DistortionEdit100Change);
    on(DistortionEdit, &Box::valueChanged, &TForm1::DistortionEditChange);
    on(RotateZeroButton2, &QToolButton::clicked, &TForm1::RotateZeroButton2Click);
    on(TrackHV, &QSlider::valueChanged, &TForm1::TrackHVChange);
    on(SpinHV, &QSpinBox::valueChanged, &TForm1::SpinHVChange);
    on(RotateZeroButton4, &QToolButton::clicked, &TForm1::RotateZeroButton4Click);
    on(TrackScale, &QSlider::valueChanged, &TForm1::TrackScaleChange);
    on(SpinScale, &QSpinBox::valueChanged, &TForm1::SpinScaleChange);
    on(RotateZeroButton6, &QToolButton::clicked, &TForm1::RotateZeroButton6Click);

    on(RotateZeroButton7, &QPushButton::clicked, &TForm1::RotateZeroButton7Click);

    // The projection choices refresh directly, whatever UpdatingControls says.
    // Only the button that becomes selected reports, so one change refreshes once.
    for (QRadioButton* radio : {RadioNo, RadioRecti, RadioCyliV, RadioCyliH})
        connect(radio, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected) RadioOriginalChange();
        });
    // The two check boxes also bypass UpdatingControls, so they refresh even during Default.
    on(CheckLinear, &QCheckBox::toggled, &TForm1::RadioOriginalChange);
    on(CheckCorners, &QCheckBox::toggled, &TForm1::RadioOriginalChange);
    // clicked comes only from the user, so program code checking Before raises no refresh.
    on(RadioOriginal, &QRadioButton::clicked, &TForm1::RadioOriginalChange);
}

// Initial rotation.

void TForm1::RotationTrackChange() {
    // For example, slider position 150 sets the box to 1.5.
    SetBoxValue(RotateEdit, RotationTrack->value() / 100.0);
    // Also set here, because a box that already holds the value raises no change and its handler
    // would not run.
    Lens->RotationInitial = RotationHundredths(RotateEdit->value());
}

void TForm1::RotateEditChange() {
    const double value = RotateEdit->value();
    RotationTrack->setValue(SliderPosition(value));
    SetBoxValue(RotateEdit100, value);
    // The engine value is written even while UpdatingControls is raised, since only the refresh is
    // guarded.
    Lens->RotationInitial = RotationHundredths(value);
    // The box's colour marks whether the value is non-zero.
    PaintBoxColour(RotateEdit, value != 0);
    RequestRefresh();
}

void TForm1::RotateEdit100Change() { SetBoxValue(RotateEdit, RotateEdit100->value()); }

void TForm1::RotateZeroButtonClick() {
    SetBoxValue(RotateEdit, 0);
    // Needed as well when the box already shows 0 and so raises no change.
    Lens->RotationInitial = 0;
}

// Perspective V.

void TForm1::PerspectiveTrackChange() { SetBoxValue(PerspectiveEdit, PerspectiveTrack->value() / 100.0); }

// Perspective reaches the engine only through CurrentCorrections at refresh time, unlike rotation,
// which is also stored on Lens.
void TForm1::PerspectiveEditChange() {
    const double value = PerspectiveEdit->value();
    SetBoxValue(PerspectiveEdit100, value);
    PerspectiveTrack->setValue(SliderPosition(value));
    PaintBoxColour(PerspectiveEdit, value != 0);
    RequestRefresh();
}

void TForm1::PerspectiveEdit100Change() { SetBoxValue(PerspectiveEdit, PerspectiveEdit100->value()); }

// Zeroes the exact box directly, unlike the horizontal row, which zeroes its stepping box.
void TForm1::PerspectiveZeroButton3Click() { SetBoxValue(PerspectiveEdit, 0); }

// Perspective H.

void TForm1::PerspectiveTrackHChange() { SetBoxValue(PerspectiveEditH, PerspectiveTrackH->value() / 100.0); }

void TForm1::PerspectiveEditHChange() {
    const double value = PerspectiveEditH->value();
    SetBoxValue(PerspectiveEditH100, value);
    PerspectiveTrackH->setValue(SliderPosition(value));
    PaintBoxColour(PerspectiveEditH, value != 0);
    RequestRefresh();
}

void TForm1::PerspectiveEditH100Change() { SetBoxValue(PerspectiveEditH, PerspectiveEditH100->value()); }

// Zeroes the stepping box, which carries the 0 on to the exact box.
void TForm1::PerspectiveZeroButtonClick() { SetBoxValue(PerspectiveEditH100, 0); }

// Centre/edges, slim/fat.

void TForm1::TrackFiVChange() { SpinFiV->setValue(TrackFiV->value()); }

// In the integer rows the slider and box share units, so values pass unscaled. The slider's change
// sets the box back to the value it already holds, which ends the chain.
void TForm1::SpinFiVChange() {
    TrackFiV->setValue(SpinFiV->value());
    PaintBoxColour(SpinFiV, SpinFiV->value() != 0);
    RequestRefresh();
}

// The zero buttons only set the box; its handler then updates the slider, the colour and the
// refresh.
void TForm1::RotateZeroButton9Click() { SpinFiV->setValue(0); }

void TForm1::TrackFiHChange() { SpinFiH->setValue(TrackFiH->value()); }

void TForm1::ScrollFiChange() {
    TrackFiH->setValue(SpinFiH->value());
    PaintBoxColour(SpinFiH, SpinFiH->value() != 0);
    RequestRefresh();
}

void TForm1::RotateZeroButton5Click() { SpinFiH->setValue(0); }

void TForm1::TrackFatChange() { SpinFat->setValue(TrackFat->value()); }

void TForm1::SpinFatChange() {
    TrackFat->setValue(SpinFat->value());
    PaintBoxColour(SpinFat, SpinFat->value() != 0);
    RequestRefresh();
}

void TForm1::RotateZeroButton8Click() { SpinFat->setValue(0); }

// Final rotation.

void TForm1::RotationTrackFChange() {
    // Follows the initial rotation's pattern, writing Lens->RotationFinal instead.
    SetBoxValue(RotateEditF, RotationTrackF->value() / 100.0);
    Lens->RotationFinal = RotationHundredths(RotateEditF->value());
}

void TForm1::Rotation2Change() {
    const double value = RotateEditF->value();
    RotationTrackF->setValue(SliderPosition(value));
    SetBoxValue(RotateEdit100F, value);
    Lens->RotationFinal = RotationHundredths(value);
    PaintBoxColour(RotateEditF, value != 0);
    RequestRefresh();
}

void TForm1::RotateEdit100FChange() { SetBoxValue(RotateEditF, RotateEdit100F->value()); }

void TForm1::RotateZeroButton1Click() {
    SetBoxValue(RotateEditF, 0);
    // Set directly for the case where the box is already at 0.
    Lens->RotationFinal = 0;
}

// Distortion: here the wide box is the exact one (DistortionEdit100) and the
// narrow one steps (DistortionEdit).

void TForm1::DistortionTrackChange() { SetBoxValue(DistortionEdit100, DistortionTrack->value() / 100.0); }

void TForm1::DistortionEdit100Change() {
    const double value = DistortionEdit100->value();
    SetBoxValue(DistortionEdit, value);
    DistortionTrack->setValue(SliderPosition(value));
    PaintBoxColour(DistortionEdit100, value != 0);
    RequestRefresh();
}

void TForm1::DistortionEditChange() { SetBoxValue(DistortionEdit100, DistortionEdit->value()); }

// Zeroing the stepping box carries the 0 to the exact box through DistortionEditChange.
void TForm1::RotateZeroButton2Click() { SetBoxValue(DistortionEdit, 0); }

// H/V ratio and scale.

void TForm1::TrackHVChange() { SpinHV->setValue(TrackHV->value()); }

void TForm1::SpinHVChange() {
    TrackHV->setValue(SpinHV->value());
    PaintBoxColour(SpinHV, SpinHV->value() != 0);
    RequestRefresh();
}

// Zero is this row's start value, the one Default restores.
void TForm1::RotateZeroButton4Click() { SpinHV->setValue(0); }

void TForm1::TrackScaleChange() { SpinScale->setValue(TrackScale->value()); }

void TForm1::SpinScaleChange() {
    TrackScale->setValue(SpinScale->value());
    PaintBoxColour(SpinScale, SpinScale->value() != 0);
    RequestRefresh();
}

void TForm1::RotateZeroButton6Click() { SpinScale->setValue(0); }

// "Default": every correction back to its start value with one refresh at the
// end; the projection choices refresh as they change, being the refresh
// themselves. Lens, camera, focal length, warp and crop settings stay.
void TForm1::RotateZeroButton7Click() {
    // While raised, each box handler still updates its row and the engine rotations but skips its
    // refresh.
    UpdatingControls = true;
    SetBoxValue(RotateEdit, 0);
    SetBoxValue(PerspectiveEdit, 0);
    SetBoxValue(PerspectiveEditH, 0);
    SpinFiH->setValue(0);
    SpinFiV->setValue(0);
    SetBoxValue(RotateEditF, 0);
    // Each fractional row is zeroed through its exact box, so that box's handler updates the rest
    // of the row in one pass.
    SetBoxValue(DistortionEdit100, 0);
    SpinHV->setValue(0);
    SpinScale->setValue(0);
    SpinFat->setValue(0);
    // This refreshes only when CylindricalV was not already chosen, since setChecked on a checked
    // button raises no toggle.
    RadioCyliV->setChecked(true);
    // Likewise, each check box refreshes only if it was cleared before.
    CheckLinear->setChecked(true);
    CheckCorners->setChecked(true);
    UpdatingControls = false;
    // The shifts are cleared before the closing refresh, so its snapshot carries zero shift.
    Lens->ShiftX = 0;
    Lens->ShiftY = 0;
    // For example, starting from horizontal cylinder with both boxes cleared, the radio, both
    // check boxes and this call each refresh: four refreshes in all.
    RadioOriginalChange();
}

}  // namespace kelvaro
