/*
 * Builds the lens bar's controls and keeps a LensModel in step with them. The lens list, camera
 * list, focal box and warp box each push their value into the model through the engine calls,
 * reading the rest of the window's correction through the snapshot function, and then raise
 * LensChanged. Start must run before any control changes the model, because the handlers
 * dereference the model it creates. Program code sets the controls through SetFrom, ChooseLens and
 * ChooseCamera. These block the lists' signals and call the handlers themselves, so
 * LensPickedByUser fires only for the user's own picks.
 */
#include "ui/panels/LensPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "engine/EngineSetup.h"
#include "engine/LensPreparation.h"
#include "lens/LensProfile.h"
#include "ui/panels/ComboChoiceList.h"
#include "ui/panels/ControlHelpers.h"

namespace kelvaro {

namespace {

// Width shared by the focal and warp boxes; the focal box is widened to 58 afterwards.
constexpr int kBoxWidth = 56;

QSpinBox* MakeIntegerBox(QWidget* parent, const char* name, const CorrectionField& field) {
    auto* box = Named(new QSpinBox(parent), name);
    box->setRange(static_cast<int>(field.Low), static_cast<int>(field.High));
    // Starts at the field's value in a default Corrections, truncated to int.
    box->setValue(static_cast<int>(FieldValue(field, Corrections{})));
    box->setFixedWidth(kBoxWidth);
    return box;
}

}  // namespace

LensPanel::LensPanel(QWidget* parent, std::function<Corrections()> snapshot)
    : QWidget(parent), Snapshot(std::move(snapshot)) {
    LensCombo = Named(new QComboBox(this), "LensCombo");
    LensCombo->setMaxVisibleItems(15);
    // The longest lens name shows whole: two of them differ only in their last word.
    LensCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LensCombo->setMinimumWidth(280);
    LensCombo->setToolTip(QStringLiteral("The lens the photo was taken with"));

    FocalBox = MakeIntegerBox(this, "FocalBox", CorrectionFieldNamed("focal"));
    FocalBox->setFixedWidth(58);
    FocalBox->setToolTip(QStringLiteral("Focal length of the lens, in millimetres"));
    FocalUnitLabel = Named(new QLabel(QStringLiteral("mm"), this), "FocalUnitLabel");
    // Showing the focal box for a lens that needs it must not shift the bar.
    for (QWidget* w : {static_cast<QWidget*>(FocalBox), static_cast<QWidget*>(FocalUnitLabel)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        // Hidden until LensChosen finds a lens that has a focal length.
        w->hide();
    }

    CameraCombo = Named(new QComboBox(this), "CameraCombo");
    CameraCombo->setMaxVisibleItems(20);
    // The lens and preset names come first on the bar: the camera box takes the room
    // left over, at least enough for a short name, and its list opens as wide as the
    // longest camera name.
    CameraCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CameraCombo->setMinimumContentsLength(15);
    CameraCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CameraCombo->setToolTip(QStringLiteral("The camera, for lenses whose picture depends on its sensor size"));
    // Most platform styles open a non-editable list at full length and ignore
    // the visible-item limit; the list form honours it.
    for (QComboBox* box : {LensCombo, CameraCombo})
        box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    CameraCombo->setEnabled(false);

    const CorrectionField& warp = CorrectionFieldNamed("warp");
    WarpLabel = Named(new QLabel(FieldCaption(warp), this), "WarpLabel");
    WarpSlider = Named(new QSlider(Qt::Horizontal, this), "WarpSlider");
    WarpSlider->setRange(static_cast<int>(warp.Low), static_cast<int>(warp.High));
    WarpSlider->setValue(static_cast<int>(FieldValue(warp, Corrections{})));
    WarpSlider->setFixedWidth(80);
    WarpBox = MakeIntegerBox(this, "WarpBox", warp);
    WarpZeroButton = MakeZeroButton(this, QStringLiteral("WarpZeroButton"));
    const QString warpHint = QStringLiteral("Warp: fine-tunes how wide the lens's field is taken to be");
    for (QWidget* w :
         {static_cast<QWidget*>(WarpLabel), static_cast<QWidget*>(WarpSlider), static_cast<QWidget*>(WarpBox)})
        w->setToolTip(warpHint);

    // Laid out as the bar's own items are: its spacing, no margins of its own.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(LensCombo);
    row->addWidget(FocalBox);
    row->addWidget(FocalUnitLabel);
    row->addWidget(CameraCombo);
    row->addSpacing(10);
    row->addWidget(WarpLabel);
    row->addWidget(WarpSlider);
    row->addWidget(WarpBox);
    row->addWidget(WarpZeroButton);

    // The choice lists wrap the two combos; StartEngine fills them through these.
    LensList = std::make_unique<ComboChoiceList>(LensCombo);
    CameraList = std::make_unique<ComboChoiceList>(CameraCombo);
    // With signals open, only a user pick reaches this slot, because program choices go through
    // ChooseLens, which blocks them.
    connect(LensCombo, &QComboBox::currentIndexChanged, this, [this] {
        LensChosen();
        emit LensPickedByUser();
    });
    connect(CameraCombo, &QComboBox::currentIndexChanged, this, [this] { CameraChosen(); });
    connect(FocalBox, &QSpinBox::valueChanged, this, [this] {
        UpdateRectilinearAngle(*Lenses, Snapshot());
        emit LensChanged();
    });
    // The slider only moves the box. WarpChanged then sets the slider to the value it already has,
    // which raises no further signal.
    connect(WarpSlider, &QSlider::valueChanged, this, [this] { WarpBox->setValue(WarpSlider->value()); });
    connect(WarpBox, &QSpinBox::valueChanged, this, [this] { WarpChanged(); });
    connect(WarpZeroButton, &QToolButton::clicked, this, [this] { WarpBox->setValue(0); });
}

LensPanel::~LensPanel() = default;

void LensPanel::Start() {
    // A fresh model on each start; the engine fills both lists from it.
    Lenses = std::make_unique<LensModel>();
    StartEngine(*Lenses, Snapshot(), LensList.get(), CameraList.get());
}

void LensPanel::WriteInto(Corrections& values) const {
    // Positions are list indices, and -1 when a list is empty.
    values.LensPosition = LensCombo->currentIndex();
    values.CameraPosition = CameraCombo->currentIndex();
    values.FocalLength = FocalBox->value();
    values.Warp = WarpBox->value();
}

LensChoices LensPanel::Choices() const {
    return {LensCombo->currentIndex(), CameraCombo->currentIndex(), FocalBox->value(), WarpBox->value()};
}

// Position 0 is lens number 1; an empty list gives 0.
int LensPanel::LensNumber() const { return LensCombo->currentIndex() + 1; }

void LensPanel::RestoreChoices(int lensPosition, int cameraPosition, int focalLength) {
    FocalBox->setValue(focalLength);
    // A position past the list's end falls back to the first lens. LensChosen then refills the
    // camera table, so the camera can only be restored after it.
    LensList->Select(lensPosition < LensCombo->count() ? lensPosition : 0);
    LensChosen();
    // A camera position past the end is skipped and the refilled list keeps its own position.
    // CameraChosen still runs so the model takes whichever camera is selected.
    if (cameraPosition < CameraCombo->count()) CameraList->Select(cameraPosition);
    CameraChosen();
}

void LensPanel::SetFrom(const Corrections& values, const Corrections& before) {
    // Warp is held for the whole call so that setting the warp box does not re-prepare the camera
    // by itself. The old hold state is put back at the end, so a caller's hold stays in force.
    const bool held = std::exchange(WarpHeld, true);
    // The focal length first so that the lens sees it, and again once the lens
    // has set the box's range.
    FocalBox->setValue(values.FocalLength);
    const bool lensChanged = before.LensPosition != values.LensPosition;
    // The lens is re-prepared only when its position differs from `before`.
    if (lensChanged) ChooseLens(values.LensPosition);
    // Set a second time because the lens may have changed the box's range and clamped the first
    // value.
    FocalBox->setValue(values.FocalLength);
    WarpBox->setValue(values.Warp);
    // The camera is prepared once and covers the held warp change as well. A lens change always
    // needs it, because LensChosen refilled the camera table.
    if (lensChanged || before.CameraPosition != values.CameraPosition || before.Warp != values.Warp)
        ChooseCamera(values.CameraPosition);
    WarpHeld = held;
}

void LensPanel::ChooseLens(int position) {
    {
        // The block covers only the index change; LensChosen still emits LensChanged.
        const QSignalBlocker quiet(LensCombo);
        LensCombo->setCurrentIndex(position);
    }
    LensChosen();
}

void LensPanel::ChooseCamera(int position) {
    {
        const QSignalBlocker quiet(CameraCombo);
        CameraCombo->setCurrentIndex(position);
    }
    CameraChosen();
}

void LensPanel::OfferFocalLength(int millimetres) {
    // A hidden box means the lens has no focal length, so the offer is dropped.
    if (!FocalBox->isHidden()) FocalBox->setValue(millimetres);
}

void LensPanel::LensChosen() {
    SelectLens(*Lenses, LensNumber(), Snapshot());
    // A new lens always starts from its own default camera.
    FillCameraTable(*Lenses, CameraList.get());
    // Rectilinear lenses take any focal length in the field's range and need their angle
    // recomputed. Zoom fisheyes are limited to the model's own focal range. Every other lens hides
    // the box, which keeps its space.
    switch (Lenses->LensType) {
    case kLensTypeRectilinear: {
        const CorrectionField& focal = CorrectionFieldNamed("focal");
        FocalBox->show();
        FocalUnitLabel->show();
        FocalBox->setRange(static_cast<int>(focal.Low), static_cast<int>(focal.High));
        UpdateRectilinearAngle(*Lenses, Snapshot());
        break;
    }
    case kLensTypeZoomFisheye:
        FocalBox->show();
        FocalUnitLabel->show();
        // setRange clamps the current value into the lens's range. If the value moves,
        // valueChanged runs the focal slot.
        FocalBox->setRange(Lenses->FocalMin, Lenses->FocalMax);
        break;
    default:
        FocalBox->hide();
        FocalUnitLabel->hide();
        break;
    }
    emit LensChanged();
}

void LensPanel::CameraChosen() {
    ReselectCamera();
    emit LensChanged();
}

void LensPanel::WarpChanged() {
    WarpSlider->setValue(WarpBox->value());
    // The colour marks a warp other than zero.
    PaintBoxColour(WarpBox, WarpBox->value() != 0);
    // The slider and colour stay in step even while held; only the model is spared.
    if (WarpHeld) return;
    ReselectCamera();
    emit LensChanged();
}

void LensPanel::ReselectCamera() {
    // One snapshot serves both calls, so they see the same values.
    const Corrections values = Snapshot();
    SelectCamera(*Lenses, CameraCombo->currentIndex(), values);
    UpdateRectilinearAngle(*Lenses, values);
}

}  // namespace kelvaro
