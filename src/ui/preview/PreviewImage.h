#pragma once
// The preview control: a canvas the size of the preview area, drawn as is.
// Pictures and the grid are painted into the canvas, never kept as layers.

#include <QImage>
#include <QWidget>
#include <vector>

namespace kelvaro {

class PreviewImage : public QWidget {
public:
    explicit PreviewImage(QWidget* parent);

    // Fills the canvas, making it the control's size first if it is not.
    void FillCanvas(const QColor& colour);
    // Fills the canvas with the background and draws the picture stretched into `where`.
    void DrawPicture(const QImage& picture, const QRect& where, const QColor& background);
    // One-pixel black lines over whatever the canvas shows, from edge to edge.
    void DrawGrid(const std::vector<int>& columns, const std::vector<int>& rows);

    QImage Canvas;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MatchCanvasToControl();
};

}  // namespace kelvaro
