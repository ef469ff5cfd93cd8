#pragma once
// What a user does to the controls and sees of them.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFrame>
#include <QStyle>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace kelvaro::testing {

// A click on one arrow of a spin box, where the style draws it.
inline void ClickSpinArrow(QAbstractSpinBox* box, QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.subControls =
        QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    const QRect where = box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, where.center());
}

// Where the style draws a slider's handle, for a mouse to take hold of it.
inline QPoint SliderHandleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown = slider->invertedAppearance();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// A control found by its object name, as a user's script or the screenshot tool finds it.
template <typename T>
T* Named(const QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found) qFatal("no control named %s", qPrintable(name));
    return found;
}

// One bar of the crop frame: side is "Left", "Right", "Top" or "Bottom".
inline QFrame* CropBar(const QObject& window, const char* side) {
    return Named<QFrame>(window, QStringLiteral("CropBar") + QString::fromLatin1(side));
}

// The bars' thicknesses: left, right, top, bottom.
inline QList<int> BarThicknesses(const QObject& host) {
    return {CropBar(host, "Left")->width(), CropBar(host, "Right")->width(), CropBar(host, "Top")->height(),
            CropBar(host, "Bottom")->height()};
}

inline void ClickUpArrow(QAbstractSpinBox* box) { ClickSpinArrow(box, QStyle::SC_SpinBoxUp); }

// Replaces the box's text by typing, as a user would.
inline void TypeInto(QAbstractSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

inline QColor BoxColour(const QAbstractSpinBox* box) { return box->palette().color(QPalette::Base); }

inline QColor DefaultBoxColour(const QAbstractSpinBox* box) { return QApplication::palette(box).color(QPalette::Base); }

}  // namespace kelvaro::testing
