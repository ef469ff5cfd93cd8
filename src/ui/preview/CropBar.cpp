/*
 * Paints one crop bar as a frameless child of its host widget. The bar fills its own rectangle
 * half-transparently in the palette's window colour, then draws a light line along the side named
 * at construction.
 */
#include "ui/preview/CropBar.h"

#include <QPainter>

namespace kelvaro {

namespace {

constexpr int kBarAlpha = 150;

}  // namespace

CropBar::CropBar(QWidget* host, Qt::Edge openingSide) : QFrame(host), OpeningSide(openingSide) {
    setFrameShape(QFrame::NoFrame);
    // No automatic background, so the translucent fill in paintEvent lets the picture beneath show
    // through.
    setAutoFillBackground(false);
}

void CropBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlpha(kBarAlpha);
    painter.fillRect(rect(), fill);
    const QRect r = rect();
    QLine edge;
    // openingSide names the bar's own side that gets the line, for example its left side when
    // given Qt::LeftEdge.
    switch (OpeningSide) {
    case Qt::LeftEdge: edge = QLine(r.topLeft(), r.bottomLeft()); break;
    case Qt::RightEdge: edge = QLine(r.topRight(), r.bottomRight()); break;
    case Qt::TopEdge: edge = QLine(r.topLeft(), r.topRight()); break;
    case Qt::BottomEdge: edge = QLine(r.bottomLeft(), r.bottomRight()); break;
    }
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawLine(edge);
}

}  // namespace kelvaro
