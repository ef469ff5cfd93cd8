/*
 * A widget that keeps one RGB32 canvas the size of the control. The fill, picture and grid calls
 * paint into it and each schedules a repaint, and the paint event only copies it to the screen. A
 * size change reallocates the canvas and drops what was painted, so a picture should be drawn
 * before the grid that goes over it.
 */
#include "ui/preview/PreviewImage.h"

#include <QPainter>

namespace kelvaro {

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewCanvas"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewImage::MatchCanvasToControl() {
    // A new canvas has undefined contents until it is filled; every caller except DrawGrid fills
    // it next.
    if (Canvas.size() != size()) Canvas = QImage(size(), QImage::Format_RGB32);
}

void PreviewImage::FillCanvas(const QColor& colour) {
    MatchCanvasToControl();
    Canvas.fill(colour);
    update();
}

void PreviewImage::DrawPicture(const QImage& picture, const QRect& where, const QColor& background) {
    MatchCanvasToControl();
    Canvas.fill(background);
    QPainter painter(&Canvas);
    // Only a quick pass or a tall picture is scaled; smoothing keeps either from looking blocky.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, picture);
    painter.end();
    update();
}

void PreviewImage::DrawGrid(const std::vector<int>& columns, const std::vector<int>& rows) {
    MatchCanvasToControl();
    QPainter painter(&Canvas);
    painter.setPen(QPen(Qt::black, 0));
    for (int x : columns) painter.drawLine(x, 0, x, height());
    for (int y : rows) painter.drawLine(0, y, width(), y);
    painter.end();
    update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
    if (Canvas.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, Canvas);
}

}  // namespace kelvaro
