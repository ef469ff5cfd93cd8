/*
 * A narrow white frame dragged sideways, reporting the pointer's x in parent coordinates while the
 * left button is held.
 */
#include "ui/preview/SplitHandle.h"

#include <QMouseEvent>

namespace kelvaro {

SplitHandle::SplitHandle(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("SplitHandle"));
    setCursor(Qt::SplitHCursor);
    setFixedWidth(5);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setToolTip(QStringLiteral("Before on the left, After on the right: drag to move the line"));
}

// Accepting the press keeps it from reaching the parent underneath.
void SplitHandle::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SplitHandle::mouseMoveEvent(QMouseEvent* event) {
    // Mapped to the parent, so the x stays valid as the handle itself moves.
    if (event->buttons() & Qt::LeftButton) emit DraggedTo(mapToParent(event->position().toPoint()).x());
}

}  // namespace kelvaro
