// The top bar's lens, camera, focal-length and warp controls and what they
// tell the lens model. The lens, camera and focal handlers always refresh;
// only the warp holds back while program code is setting controls.

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "engine/EngineSetup.h"
#include "lens/LensPreparation.h"
#include "lens/LensProfile.h"
#include "ui/ControlHelpers.h"
#include "ui/TForm1.h"

namespace kelvaro {

// Wires the top bar's lens, camera, focal-length and warp controls to handlers that update the
// lens model and then call RadioOriginalChange to redraw. The warp slider and spin box mirror each
// other, and only SpinWarpChange does the model work. ReselectCamera is shared by the camera and
// warp paths.
void TForm1::ConnectLensControls() {
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    connect(FocalEdit, &QSpinBox::valueChanged, this, [this] { FocalEditChange(); });
    connect(TrackWarp, &QSlider::valueChanged, this, [this] { TrackWarpChange(); });
    connect(SpinWarp, &QSpinBox::valueChanged, this, [this] { SpinWarpChange(); });
    connect(ZeroWarp, &QToolButton::clicked, this, [this] { ZeroWarpClick(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ButtonAbout, &QToolButton::clicked, this, [this] { ButtonAboutClick(); });
}

void TForm1::ComboBox1Change() {
    // The combo box index is zero-based and SelectLens is passed index plus one, so the first
    // entry becomes 1.
    SelectLens(*Lens, ComboBox1->currentIndex() + 1, CurrentCorrections());
    // A new lens always starts from its own default camera.
    FillCameraTable(*Lens, CameraList.get());
    // The focal-length box is shown for two lens types only. Rectilinear allows 5 to 1000, and
    // zoom fisheye uses the lens's own FocalMin to FocalMax. Any other type hides it.
    switch (Lens->LensType) {
        case kLensTypeRectilinear:
            FocalEdit->show();
            FocalLabel->show();
            FocalEdit->setRange(5, 1000);
            UpdateRectilinearAngle(*Lens, CurrentCorrections());
            break;
        case kLensTypeZoomFisheye:
            FocalEdit->show();
            FocalLabel->show();
            FocalEdit->setRange(Lens->FocalMin, Lens->FocalMax);
            break;
        default:
            FocalEdit->hide();
            FocalLabel->hide();
            break;
    }
    RadioOriginalChange();
}

void TForm1::ComboBox2Change() {
    ReselectCamera();
    RadioOriginalChange();
}

void TForm1::FocalEditChange() {
    UpdateRectilinearAngle(*Lens, CurrentCorrections());
    RadioOriginalChange();
}

// This triggers SpinWarpChange, which writes the same value back to the slider. A slider emits
// valueChanged only on a real change, so the loop ends there.
void TForm1::TrackWarpChange() { SpinWarp->setValue(TrackWarp->value()); }

void TForm1::SpinWarpChange() {
    TrackWarp->setValue(SpinWarp->value());
    PaintBoxColour(SpinWarp, SpinWarp->value() != 0);
    if (UpdatingControls) return;
    ReselectCamera();
    RadioOriginalChange();
}

// Zeroing goes through the spin box, so the slider, colour and model all follow.
void TForm1::ZeroWarpClick() { SpinWarp->setValue(0); }

void TForm1::ReselectCamera() {
    // The corrections are read once, so camera selection and the angle update see the same values.
    const Corrections values = CurrentCorrections();
    SelectCamera(*Lens, ComboBox2->currentIndex(), values);
    UpdateRectilinearAngle(*Lens, values);
}

}  // namespace kelvaro
