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

#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewView.h"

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

// One bar of the crop frame as the preview paints it.
struct CropBarShape {
    PreviewView* View;  // the preview that paints it and hears the mouse
    CropBarSide Side;
    QRect Geometry;  // in the pixels of the window (or host) the preview lies in
    bool Shown;
    QColor Colour;

    // A point of the bar, `offset` from its top-left corner, in the preview's pixels; where
    // another bar lies over that point (the corners), as far along this one as the
    // opening's middle, where a user takes hold of it.
    QPoint InView(QPoint offset) const {
        const CropFrameOverlay& frame = View->Frame();
        QPoint at = frame.Bar(Side).topLeft() + offset;
        if (frame.BarAt(at) == Side) return at;
        const QRect opening(frame.Bar(CropBarSide::Left).topRight() + QPoint(1, 0),
                            frame.Bar(CropBarSide::Right).bottomLeft() - QPoint(1, 0));
        const int top = frame.Bar(CropBarSide::Top).bottom() + 1;
        const int bottom = frame.Bar(CropBarSide::Bottom).top() - 1;
        if (Side == CropBarSide::Left || Side == CropBarSide::Right)
            at.setY((top + bottom) / 2);
        else
            at.setX(opening.center().x());
        return at;
    }
};

// side is "Left", "Right", "Top" or "Bottom".
inline CropBarShape CropBar(const QObject& host, const char* side) {
    auto* view = Named<PreviewView>(host, QStringLiteral("PreviewArea"));
    const QString name = QString::fromLatin1(side);
    const CropBarSide which = name == "Left"    ? CropBarSide::Left
                              : name == "Right" ? CropBarSide::Right
                              : name == "Top"   ? CropBarSide::Top
                                                : CropBarSide::Bottom;
    const auto* hostWidget = qobject_cast<const QWidget*>(&host);
    const QPoint origin = hostWidget ? view->mapTo(hostWidget, QPoint(0, 0)) : view->pos();
    const CropFrameOverlay& frame = view->Frame();
    return {view, which, frame.Bar(which).translated(origin), frame.BarsShown(), frame.BarColour()};
}

// The bars' thicknesses: left, right, top, bottom.
inline QList<int> BarThicknesses(const QObject& host) {
    return {CropBar(host, "Left").Geometry.width(), CropBar(host, "Right").Geometry.width(),
            CropBar(host, "Top").Geometry.height(), CropBar(host, "Bottom").Geometry.height()};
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
