/*
 * Keeps one RGB32 canvas. FillCanvas sizes it to the widget and fills it with one colour, and
 * paintEvent copies it unscaled to the widget's top-left corner.
 */
#include "ui/PreviewImage.h"

#include <QPainter>

namespace kelvaro {

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewImage::FillCanvas(const QColor& colour) {
    // The canvas is reallocated only when the widget's size has changed.
    if (Canvas.size() != size()) Canvas = QImage(size(), QImage::Format_RGB32);
    Canvas.fill(colour);
    update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
    if (Canvas.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, Canvas);
}

}  // namespace kelvaro
