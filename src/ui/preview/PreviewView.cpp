#include "ui/preview/PreviewView.h"

#include <QPainter>
#include <utility>

namespace kelvaro {

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewArea"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewView::SetBackground(const QColor& colour) {
    Background = colour;
    update();
}

void PreviewView::ShowPicture(const QImage& picture, const QRect& where) {
    Picture = picture;
    Where = where;
    update();
}

void PreviewView::ShowNoPicture() {
    Picture = QImage();
    update();
}

void PreviewView::ShowGrid(std::vector<int> columns, std::vector<int> rows) {
    GridColumns = std::move(columns);
    GridRows = std::move(rows);
    update();
}

QImage PreviewView::Painted() const {
    QImage painted(size(), QImage::Format_RGB32);
    QPainter painter(&painted);
    Paint(painter);
    return painted;
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

void PreviewView::Paint(QPainter& painter) const {
    painter.fillRect(rect(), Background);
    if (!Picture.isNull()) {
        // Only a quick pass or a tall picture is scaled; smoothing keeps either from looking blocky.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(Where, Picture);
    }
    painter.setPen(QPen(Qt::black, 0));
    for (int x : GridColumns) painter.drawLine(x, 0, x, height());
    for (int y : GridRows) painter.drawLine(0, y, width(), y);
}

}  // namespace kelvaro
