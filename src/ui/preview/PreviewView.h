#pragma once
// The preview area: the picture stretched into the rectangle the window gives it, on
// the window's background, with the grid's lines over everything when chosen. It holds
// what it shows and paints it whole at every paint.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <vector>

namespace kelvaro {

class PreviewView : public QWidget {
public:
    explicit PreviewView(QWidget* parent);

    void SetBackground(const QColor& colour);
    // The picture stretched into `where` (the view's pixels).
    void ShowPicture(const QImage& picture, const QRect& where);
    // The background only.
    void ShowNoPicture();
    // One-pixel black lines at these columns and rows, from edge to edge; none when empty.
    void ShowGrid(std::vector<int> columns, std::vector<int> rows);

    // What the view paints now, at its size.
    QImage Painted() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter) const;

    QColor Background;
    QImage Picture;
    QRect Where;
    std::vector<int> GridColumns;
    std::vector<int> GridRows;
};

}  // namespace kelvaro
