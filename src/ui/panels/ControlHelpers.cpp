/*
 * Stateless helpers that the row and panel code calls while it builds and updates controls; they
 * style boxes and buttons through each widget's own palette and font.
 */
#include "ui/panels/ControlHelpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QToolButton>

namespace kelvaro {

void PaintBoxColour(QAbstractSpinBox* box, bool nonZero) {
    QPalette palette = box->palette();
    // A zero box goes back to the application palette's Base for this widget, not to its own
    // palette's Base, so an earlier green never lingers.
    palette.setColor(QPalette::Base, nonZero ? kNonZeroBoxColour : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(palette);
}

void SetGroupStates(QButtonGroup* group, std::initializer_list<std::pair<QRadioButton*, bool>> states) {
    group->setExclusive(false);
    // While the group is not exclusive, setChecked(false) on the checked button takes effect; if
    // all states are false, no button stays checked.
    for (auto [button, checked] : states) button->setChecked(checked);
    group->setExclusive(true);
}

void SetBoxValue(QDoubleSpinBox* box, double value) {
    if (box->value() != value) box->setValue(value);
}

QString FieldCaption(const CorrectionField& field) {
    // The caption is read by pointer and length, so it need not end in a null character.
    return QString::fromUtf8(field.Caption.data(), static_cast<qsizetype>(field.Caption.size()));
}

QToolButton* MakeZeroButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("0"));
    button->setToolTip(QStringLiteral("Set to 0"));
    button->setAutoRaise(true);
    button->setFixedSize(16, 20);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::blue);
    button->setPalette(palette);
    return button;
}

}  // namespace kelvaro
