#pragma once
// The preview area, painted whole at every paint: the picture stretched into the
// rectangle the window gives it on the window's background, the grid's lines, the
// crop frame's bars and the "Before | After" line over it; zoomed in, the part of the
// result the window rendered, centred, with the line over it. The mouse drags what
// lies under it: the line, a bar or the frame, or, zoomed in, the picture itself.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kelvaro {

class CropFrameOverlay;

class PreviewView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewView(QWidget* parent);

    void SetBackground(const QColor& colour);
    // The picture stretched into `where` (the view's pixels).
    void ShowPicture(const QImage& picture, const QRect& where);
    // The background only.
    void ShowNoPicture();
    // One-pixel black lines at these columns and rows, from edge to edge; none when empty.
    void ShowGrid(std::vector<int> columns, std::vector<int> rows);

    // The zoomed-in picture at its shown size, in place of the fitted one and its frame.
    void ShowZoomed(QImage picture);
    // The fitted picture and its frame again, as they were.
    void ShowFitted();
    bool Zoomed() const { return ZoomedIn; }
    const QImage& ZoomedPicture() const { return ZoomPicture; }
    // Where the zoomed picture lies, in the view's pixels.
    QRect ZoomedArea() const;

    // The "Before | After" line: its handle's rectangle in the view's pixels, or none.
    void ShowSplitLine(std::optional<QRect> handle);
    std::optional<QRect> SplitLine() const { return SplitHandle; }

    // What the picture is, painted small in its corners: "Before" or "After" at the top
    // left (with "After" at the top right beside a "Before | After" line), and the zoom
    // ("Fit", "100 %") at the bottom right. Read at each paint.
    struct Labels {
        QString Left;
        QString Right;
        QString Zoom;
    };
    void LabelWith(std::function<Labels()> labels);
    Labels ShownLabels() const { return CurrentLabels ? CurrentLabels() : Labels{}; }

    // The crop frame over the fitted picture.
    CropFrameOverlay& Frame() const { return *CropFrame; }

    // What the view paints now, at its size.
    QImage Painted() const;

signals:
    // The "Before | After" line dragged to this x of the view.
    void SplitDraggedTo(int x);
    // The zoomed picture dragged by this many pixels.
    void Panned(QPoint by);
    // Wheel notches, positive away from the user, at this point of the view.
    void WheelTurned(int notches, QPoint at);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // What a press at a point takes hold of.
    enum class Grip { None, SplitLine, Picture, Frame };
    Grip GripAt(QPoint at) const;
    void Paint(QPainter& painter) const;
    void ShowPointerFor(QPoint at);
    void PaintLabels(QPainter& painter) const;
    QString HintAt(QPoint at) const;

    std::function<Labels()> CurrentLabels;
    QColor Background;
    QImage Picture;
    QRect Where;
    std::vector<int> GridColumns;
    std::vector<int> GridRows;
    QImage ZoomPicture;
    bool ZoomedIn = false;
    std::optional<QRect> SplitHandle;
    CropFrameOverlay* CropFrame;
    Grip Held = Grip::None;
    QPoint PanFrom;
};

}  // namespace kelvaro
