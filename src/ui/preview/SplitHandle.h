#pragma once
// The line between "Before" and "After" in the side-by-side view, dragged
// sideways across the picture.

#include <QFrame>

namespace kelvaro {

class SplitHandle : public QFrame {
    Q_OBJECT

public:
    explicit SplitHandle(QWidget* parent);

signals:
    // The line dragged to this x of its parent.
    void DraggedTo(int x);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace kelvaro
