/*
 * Builds a quality slider and a spin box over 50 to 100, both starting at 90, with slider ticks
 * every 10 and word marks beneath. The two are kept equal through each other's change signals.
 */
#include "ui/panels/JpgQualityControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace kelvaro {

JpgQualityControl::JpgQualityControl(QWidget* parent) : QWidget(parent) {
    Slider = new QSlider(Qt::Horizontal, this);
    Slider->setObjectName(QStringLiteral("QualitySlider"));
    Slider->setRange(kLowest, kHighest);
    Slider->setValue(kStart);
    Slider->setTickPosition(QSlider::TicksBelow);
    Slider->setTickInterval(10);
    Box = new QSpinBox(this);
    Box->setObjectName(QStringLiteral("QualityBox"));
    Box->setRange(kLowest, kHighest);
    Box->setValue(kStart);
    // The word marks only spread across the slider's column; they are not tied to any value.
    auto* marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("LOW"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("MEDIUM"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("HIGH"), this));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Slider, 0, 0);
    layout->addWidget(Box, 0, 1);
    layout->addLayout(marks, 1, 0);
    // Both hold the same range, so either follows the other exactly and neither bounces back.
    connect(Slider, &QSlider::valueChanged, Box, &QSpinBox::setValue);
    connect(Box, &QSpinBox::valueChanged, Slider, &QSlider::setValue);
}

// The box is both the value read and the one set. The slider follows through the connection, and
// the box clamps a value outside 50 to 100.
int JpgQualityControl::Value() const { return Box->value(); }

void JpgQualityControl::SetValue(int quality) { Box->setValue(quality); }

}  // namespace kelvaro
