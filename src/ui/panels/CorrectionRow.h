#pragma once
// One correction row of the main window: caption, slider, exact box, the
// stepping box where there is one, and the zero button. The exact box owns the
// value: the slider and the stepping box only pass theirs on to it, and each
// change of the exact box sets the others, its colour, and is reported once.
// Setting a control to the value it holds raises no change, which ends each chain.

#include <QWidget>

#include "engine/CorrectionFields.h"

class QDoubleSpinBox;
class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kelvaro {

// What the zero button clears: the exact box, or the stepping box, which then
// carries the 0 on to the exact box.
enum class ZeroClears { ExactBox, SteppingBox };

// How one row differs from the others. Its field gives the caption, the range every
// control of the row keeps to, the decimals (0: whole numbers, slider and box alike; 2:
// the slider holds hundredths) and the exact box's arrow step.
struct CorrectionRowDescription {
    const char* Name;  // the stem of the controls' object names: Name + "Slider", "Box", "StepBox", "ZeroButton"
    CorrectionField Field;
    bool SteppingBox;  // a narrow box whose arrows move the value by whole units
    ZeroClears Zero;
};

class CorrectionRow : public QWidget {
    Q_OBJECT

public:
    CorrectionRow(const CorrectionRowDescription& description, QWidget* parent);

    // The field the row shows, in the units users count it in.
    const CorrectionField& Field() const { return Shown; }
    double Value() const;
    // As if the exact box were given the value: nothing happens when it holds it.
    void SetValue(double value);
    void Reset();

    // Rows stacked in one group line their sliders up by sharing the widest caption.
    int CaptionWidth() const;
    void SetCaptionWidth(int width);

signals:
    // The exact box took a new value; the other controls already show it.
    void ValueChanged(double value);

private:
    void ExactBoxChanged();
    void ZeroClicked();

    CorrectionField Shown;
    ZeroClears Zero;
    double SliderScale;  // slider steps per unit: a fractional slider holds the value times 100, rounded half to even
    QLabel* Caption;
    QSlider* Slider;
    QDoubleSpinBox* FractionBox = nullptr;  // the exact box of a fractional row
    QSpinBox* WholeBox = nullptr;           // the exact box of a whole-number row
    QDoubleSpinBox* Stepper = nullptr;
    QToolButton* ZeroButton;
};

}  // namespace kelvaro
