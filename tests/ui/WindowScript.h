#pragma once
// What a user does to the main window beyond single clicks: dragging with the
// mouse, answering the unsaved-work question and the save dialog.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "ScriptedQuestions.h"
#include "ui/TForm1.h"
#include "ui/TFormSQ.h"
#include "ui/TSaveForm.h"

namespace kelvaro::testing {

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Presses inside `widget` at `at`, moves the mouse by `by` in a few steps and
// releases. Each position is taken where the widget is at that moment, as a
// real mouse that a moving bar carries along would report it.
inline void Drag(QWidget* widget, QPoint at, QPoint by, int steps = 4) {
    QWidget* window = widget->window();
    const QPoint start = widget->mapTo(window, at);
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    QPoint here = at;
    for (int i = 1; i <= steps; ++i) {
        here = widget->mapFrom(window, start + by * i / steps);
        SendMouse(widget, QEvent::MouseMove, here, Qt::LeftButton);
    }
    SendMouse(widget, QEvent::MouseButtonRelease, here, Qt::NoButton);
}

// The crop opening in window pixels.
inline QRect OpeningOnScreen(const TForm1& form) {
    const int left = form.PanelLeft->x() + form.PanelLeft->width();
    const int top = form.PanelTop->y() + form.PanelTop->height();
    return QRect(QPoint(left, top), QPoint(form.PanelRight->x() - 1, form.PanelBottom->y() - 1));
}

// Drags the right and bottom bars until the opening is width x height, its
// top-left corner where it was.
inline void DragOpeningTo(TForm1& form, int width, int height) {
    const QRect opening = OpeningOnScreen(form);
    Drag(form.PanelRight, QPoint(4, 20), QPoint(width - opening.width(), 0));
    Drag(form.PanelBottom, QPoint(20, 4), QPoint(0, height - opening.height()));
}

// Answers the unsaved-work question with one of its buttons.
inline ScriptedQuestions::DialogAnswer Answer(QPushButton* TFormSQ::*button) {
    return [button](QDialog& dialog) {
        auto& question = static_cast<TFormSQ&>(dialog);
        QTest::mouseClick(question.*button, Qt::LeftButton);
        return question.result();
    };
}

inline ScriptedQuestions::DialogAnswer Discard() { return Answer(&TFormSQ::Button2); }

// Makes the choices in the save dialog and presses OK.
inline ScriptedQuestions::DialogAnswer SaveWith(std::function<void(TSaveForm&)> choose = {}) {
    return [choose](QDialog& dialog) {
        auto& form = static_cast<TSaveForm&>(dialog);
        if (choose) choose(form);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        return form.result();
    };
}

// "Process && save" under the given name with the given choices.
inline void ProcessAndSaveAs(ScriptedQuestions& questions, TForm1& form, const QString& path,
                             std::function<void(TSaveForm&)> choose = {}) {
    questions.FileAnswers.push_back(path);
    questions.DialogAnswers.push_back(SaveWith(std::move(choose)));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
}

}  // namespace kelvaro::testing
