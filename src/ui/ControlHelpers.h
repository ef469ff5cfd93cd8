#pragma once
// Small pieces every row of sliders and boxes is made of.

#include <QColor>
#include <QString>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QToolButton;
class QWidget;

namespace kelvaro {

// A box whose value is not zero is painted this light green.
inline const QColor kNonZeroBoxColour{208, 255, 208};

void PaintBoxColour(QAbstractSpinBox* box, bool nonZero);

// A slider holds a fractional box's value times 100, rounded half to even.
int SliderPosition(double value);

// Leaves the box alone when it already holds the value, so a box the user is
// typing into keeps the text as typed while the chain settles back into it.
void SetBoxValue(QDoubleSpinBox* box, double value);

// The small flat button with a bold blue "0" that resets one value.
QToolButton* MakeZeroButton(QWidget* parent, const QString& name);

}  // namespace kelvaro
