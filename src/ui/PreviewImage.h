#pragma once
// The preview control: a canvas the size of the preview area, drawn as is.
// Pictures and the grid are painted into the canvas, never kept as layers.

#include <QImage>
#include <QWidget>

namespace kelvaro {

class PreviewImage : public QWidget {
public:
    explicit PreviewImage(QWidget* parent);

    // Fills the canvas, making it the control's size first if it is not.
    void FillCanvas(const QColor& colour);

    QImage Canvas;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelvaro
