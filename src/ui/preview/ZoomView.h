#pragma once
// The preview area zoomed in: a part of the result (or of the photo) at 50, 100
// or 200 %, laid over the fitted preview. Dragging pans and the wheel steps the
// zoom; the window renders what it shows.

#include <QImage>
#include <QWidget>

namespace kelvaro {

class ZoomView : public QWidget {
    Q_OBJECT

public:
    explicit ZoomView(QWidget* parent);

    // The picture at its shown size, centred in the view.
    void Show(QImage picture);
    const QImage& Picture() const { return Shown; }

signals:
    // The picture dragged by this many view pixels.
    void Panned(QPoint by);
    // Wheel notches, positive away from the user, at this point of the view.
    void WheelTurned(int notches, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage Shown;
    QPoint DragFrom;
    bool Dragging = false;
};

}  // namespace kelvaro
