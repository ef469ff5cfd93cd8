/*
 * Icons for the tool buttons without captions. Some are drawn on a transparent 20-pixel pixmap,
 * and the others come from the application style's standard icons.
 */
#include "ui/panels/ToolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <functional>

namespace kelvaro {

namespace {

constexpr int kIconSize = 20;

QIcon Painted(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing is off so one-pixel lines land crisply on whole pixels. CentreIcon turns it
    // back on for its round dot.
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
    return QIcon(pixmap);
}

QIcon Standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

}  // namespace

QIcon GridIcon() {
    return Painted([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        // i takes 2, 7, 12 and 17: four lines each way, making a 3 by 3 grid of 5-pixel cells from
        // 2 to 17.
        for (int i = 2; i <= 17; i += 5) {
            p.drawLine(i, 2, i, 17);
            p.drawLine(2, i, 17, i);
        }
    });
}

QIcon OptionsIcon() { return Standard(QStyle::SP_FileDialogDetailedView); }

QIcon BatchIcon() { return Standard(QStyle::SP_DirOpenIcon); }

QIcon AboutIcon() { return Standard(QStyle::SP_MessageBoxInformation); }

QIcon FrameResetIcon() {
    return Painted([](QPainter& p) {
        // An 18-pixel grey square with a white 12-pixel square inside it leaves a 3-pixel grey
        // band, which reads as a frame.
        p.fillRect(1, 1, 18, 18, QColor(102, 102, 102));
        p.fillRect(4, 4, 12, 12, Qt::white);
    });
}

QIcon CentreIcon() {
    return Painted([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 10), 3.5, 3.5);
    });
}

}  // namespace kelvaro
