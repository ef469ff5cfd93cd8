#pragma once
// Small pieces every row of sliders and boxes is made of.

#include <QColor>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <utility>

#include "engine/CorrectionFields.h"

class QAbstractSpinBox;
class QButtonGroup;
class QDoubleSpinBox;
class QRadioButton;
class QToolButton;
class QWidget;

namespace kelvaro {

// The widget with its object name, by which tests and the screenshot tool find it.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A box whose value is not zero is painted this light green.
inline const QColor kNonZeroBoxColour{208, 255, 208};

void PaintBoxColour(QAbstractSpinBox* box, bool nonZero);

// Leaves the box alone when it already holds the value, so a box the user is
// typing into keeps the text as typed while the chain settles back into it.
void SetBoxValue(QDoubleSpinBox* box, double value);

// A record may name none of a group's buttons; an exclusive group would refuse
// to let its checked button go, so the states are set with the group relaxed.
void SetGroupStates(QButtonGroup* group, std::initializer_list<std::pair<QRadioButton*, bool>> states);

// The window's caption of a correction field.
QString FieldCaption(const CorrectionField& field);

// The small flat button with a bold blue "0" that resets one value.
QToolButton* MakeZeroButton(QWidget* parent, const QString& name);

}  // namespace kelvaro
