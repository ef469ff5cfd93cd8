/*
 * Makes one correction row from its description. It picks a QDoubleSpinBox or a QSpinBox as the
 * exact box by the field's decimals, and it scales the integer slider by ten to the decimals.
 * Control flows from the slider, the stepping box or the zero button through SetValue into the
 * exact box, whose handler is the one place that updates the rest and emits.
 */
#include "ui/panels/CorrectionRow.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "ui/panels/ControlHelpers.h"

namespace kelvaro {

namespace {

constexpr int kBoxWidth = 56;
constexpr int kSteppingBoxWidth = 18;

// Ten to the power of the decimals, exactly: the slider's steps per unit.
double StepsPerUnit(int decimals) {
    double steps = 1.0;
    // 0 decimals gives 1.0 and 2 gives 100.0.
    for (int i = 0; i < decimals; ++i) steps *= 10.0;
    return steps;
}

QString ControlName(const char* stem, const char* part) {
    return QString::fromLatin1(stem) + QString::fromLatin1(part);
}

QDoubleSpinBox* MakeFractionBox(QWidget* parent, const QString& name, const CorrectionField& f, double step,
                                int width) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(f.Decimals);
    box->setRange(f.Low, f.High);
    box->setSingleStep(step);
    box->setValue(0);
    box->setFixedWidth(width);
    return box;
}

// As wide as the field's longest value ("-180.00") needs in this font, at least the design's width.
void FitToValues(QAbstractSpinBox* box) { box->setFixedWidth(std::max(kBoxWidth, box->sizeHint().width())); }

}  // namespace

CorrectionRow::CorrectionRow(const CorrectionRowDescription& d, QWidget* parent)
    : QWidget(parent), Shown(d.Field), Zero(d.Zero), SliderScale(StepsPerUnit(d.Field.Decimals)) {
    const CorrectionField& f = d.Field;
    setObjectName(ControlName(d.Name, "Row"));
    const QString caption = FieldCaption(f);
    Caption = new QLabel(caption, this);
    Slider = new QSlider(Qt::Horizontal, this);
    Slider->setObjectName(ControlName(d.Name, "Slider"));
    // The slider's range is in steps: a field from -5 to 5 with 2 decimals gives -500 to 500.
    // lround keeps a bound such as 0.29 * 100 = 28.999… at 29, where truncation would give 28.
    Slider->setRange(static_cast<int>(std::lround(f.Low * SliderScale)),
                     static_cast<int>(std::lround(f.High * SliderScale)));
    Slider->setValue(0);
    QWidget* exactBox = nullptr;
    // With 0 decimals the exact box is an integer QSpinBox, whose range is the field's bounds
    // truncated toward zero.
    if (f.Decimals > 0) {
        FractionBox = MakeFractionBox(this, ControlName(d.Name, "Box"), f, f.Step, kBoxWidth);
        FitToValues(FractionBox);
        exactBox = FractionBox;
        connect(FractionBox, &QDoubleSpinBox::valueChanged, this, [this] { ExactBoxChanged(); });
    } else {
        WholeBox = new QSpinBox(this);
        WholeBox->setObjectName(ControlName(d.Name, "Box"));
        WholeBox->setRange(static_cast<int>(f.Low), static_cast<int>(f.High));
        WholeBox->setValue(0);
        FitToValues(WholeBox);
        exactBox = WholeBox;
        connect(WholeBox, &QSpinBox::valueChanged, this, [this] { ExactBoxChanged(); });
    }
    if (d.SteppingBox) {
        // The stepping box shares the field's range and decimals, but its arrows step by 1.0.
        Stepper = MakeFractionBox(this, ControlName(d.Name, "StepBox"), f, 1.0, kSteppingBoxWidth);
        // Its value goes straight to SetValue; ExactBoxChanged then writes the settled value back
        // into it.
        connect(Stepper, &QDoubleSpinBox::valueChanged, this, [this] { SetValue(Stepper->value()); });
    }
    ZeroButton = MakeZeroButton(this, ControlName(d.Name, "ZeroButton"));
    // position / SliderScale turns steps back into units: position 1234 with 2 decimals gives
    // 12.34.
    connect(Slider, &QSlider::valueChanged, this, [this](int position) { SetValue(position / SliderScale); });
    connect(ZeroButton, &QToolButton::clicked, this, [this] { ZeroClicked(); });

    Slider->setToolTip(caption + QStringLiteral(": drag, or click beside the handle to step"));
    exactBox->setToolTip(caption + QStringLiteral(": the exact value; type it or use the arrows"));
    if (Stepper) Stepper->setToolTip(QStringLiteral("Step by 1; the box on the left holds the exact value"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(Caption);
    row->addWidget(Slider, 1);
    row->addWidget(exactBox);
    // Boxes and zero buttons line up across groups even where a row has no
    // stepping box: its place keeps the box's width and the gap after it.
    if (Stepper)
        row->addWidget(Stepper);
    else
        row->addSpacing(kSteppingBoxWidth + row->spacing());
    row->addWidget(ZeroButton);
}

// Exactly one of FractionBox and WholeBox is set, chosen in the constructor by the field's
// decimals.
double CorrectionRow::Value() const { return FractionBox ? FractionBox->value() : WholeBox->value(); }

void CorrectionRow::SetValue(double value) {
    // A whole-number row truncates toward zero: 2.7 becomes 2 and -2.7 becomes -2.
    if (FractionBox)
        SetBoxValue(FractionBox, value);
    else
        WholeBox->setValue(static_cast<int>(value));
}

void CorrectionRow::Reset() { SetValue(0); }

int CorrectionRow::CaptionWidth() const { return Caption->sizeHint().width(); }

void CorrectionRow::SetCaptionWidth(int width) { Caption->setMinimumWidth(width); }

void CorrectionRow::ExactBoxChanged() {
    const double value = Value();
    // The box holds at most Decimals places, so value * SliderScale lies within rounding error of
    // a whole number: 12.34 * 100 gives 1234. The slider's own handler then hands back a value the
    // box already holds, and the chain ends.
    Slider->setValue(static_cast<int>(std::nearbyint(value * SliderScale)));
    if (Stepper) SetBoxValue(Stepper, value);
    // The cast gives both branches of ?: the same type, so the colour lands on whichever exact box
    // exists.
    PaintBoxColour(FractionBox ? static_cast<QAbstractSpinBox*>(FractionBox) : WholeBox, value != 0);
    emit ValueChanged(value);
}

// A row without a stepping box falls back to Reset even when its description asks for the stepping
// box to be cleared.
void CorrectionRow::ZeroClicked() {
    if (Zero == ZeroClears::SteppingBox && Stepper)
        SetBoxValue(Stepper, 0);
    else
        Reset();
}

}  // namespace kelvaro
