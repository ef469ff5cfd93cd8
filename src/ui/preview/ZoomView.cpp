/*
 * Shows one image centred on a dark fill, and turns left-button drags into incremental pan offsets
 * and wheel turns into whole notches. Dragging is a flag set by the press and cleared by any
 * release; moves without it are ignored.
 */
#include "ui/preview/ZoomView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace kelvaro {

ZoomView::ZoomView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ZoomView"));
    setCursor(Qt::OpenHandCursor);
    setToolTip(QStringLiteral("Drag to pan; the wheel zooms; 0 returns to the whole picture"));
}

void ZoomView::Show(QImage picture) {
    Shown = std::move(picture);
    update();
}

void ZoomView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.drawImage(QPoint((width() - Shown.width()) / 2, (height() - Shown.height()) / 2), Shown);
}

void ZoomView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Dragging = true;
    DragFrom = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging) return;
    const QPoint now = event->position().toPoint();
    const QPoint by = now - DragFrom;
    DragFrom = now;
    // DragFrom moves with the pointer, so each signal carries only the step since the last move.
    if (!by.isNull()) emit Panned(by);
}

void ZoomView::mouseReleaseEvent(QMouseEvent*) {
    Dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void ZoomView::wheelEvent(QWheelEvent* event) {
    // Integer division by 120: a delta of 60 gives 0 and no signal.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) emit WheelTurned(notches, event->position().toPoint());
    event->accept();
}

}  // namespace kelvaro
