#pragma once
// The crop frame: the part of the picture to keep, as fractions of the picture,
// shown as four bars the preview view paints over its picture, with the opening
// between them. The bars are laid from the part whenever the picture moves or the
// view changes size, so no window size changes what the frame keeps. The user drags
// one bar at a time, or moves the whole frame by dragging inside the opening; every
// bar stays at least 8 pixels thick and the opening at least 32 pixels wide and high.
// The bars' darkness, and the label beside the frame, show how near the opening is to
// a standard ratio; a ratio the user fixes holds while the bars are dragged.

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <optional>

#include "pixels/FrameFractions.h"
#include "ui/preview/FrameRatio.h"

class QLabel;
class QPainter;
class QWidget;

namespace kelvaro {

enum class CropBarSide { Left, Right, Top, Bottom };

class CropFrameOverlay : public QObject {
    Q_OBJECT

public:
    // `view` is the widget the bars lie over; their rectangles are its pixels.
    explicit CropFrameOverlay(QWidget* view);

    // Where the ratio's name is shown, and which ratios count; both are read
    // at each change of the frame, so a ratio switched on shows at the next one.
    void ShowRatioIn(QLabel* label);
    void ChooseRatiosWith(std::function<RatioChoices()> chosen);
    // Where the frame's size in the result is shown, and how it is told
    // (empty while there is nothing to measure); updated with the ratio.
    void ShowSizeIn(QLabel* label, std::function<QString()> describe);

    // Where the picture lies in the view's pixels; an empty rectangle while
    // none is shown (the frame is then a part of the whole view).
    void FollowPicture(const QRect& picture);
    // The bars laid again over the part, along the view's present edges.
    void LayAroundPreview();
    // Hidden while the preview is zoomed in; shown again as they were.
    void ShowBars(bool shown);
    bool BarsShown() const { return Shown; }

    // The part of the picture the frame keeps.
    FrameFractions Part() const { return Kept; }
    void SetPart(const FrameFractions& part);
    // The whole picture.
    void Reset();

    // A bar's rectangle in the view's pixels; the left and right bars run the view's
    // whole height, the top and bottom ones its whole width.
    QRect Bar(CropBarSide side) const;
    // The bars' colour: darker the nearer the opening is to a standard ratio.
    QColor BarColour() const { return Colour; }
    // The bar under a point, topmost first, if any.
    std::optional<CropBarSide> BarAt(QPoint at) const;
    void Paint(QPainter& painter) const;

    // The mouse, in the view's pixels: a press on a bar takes that bar, elsewhere the frame.
    void Press(QPoint at);
    void Move(QPoint at);
    void Release();
    // The ratio (width over height) the opening keeps while a bar is dragged; the opening
    // takes it at once, as large as fits in it and about its centre. None: free.
    void HoldRatio(std::optional<double> widthOverHeight);
    // The same ratio for the drags to come, the opening left as it is (a photo of
    // another shape loaded while the frame keeps "As the photo").
    void KeepRatioWhileDragging(std::optional<double> widthOverHeight);
    // While a drag lasts the opening shows its thirds, for the composition.
    bool ShowsThirds() const { return Dragging && Shown; }

signals:
    // The user dragged a bar or the frame, or gave it a fixed ratio.
    void FrameDragged();
    // The bars moved or changed colour: the view paints again.
    void Changed();

private:
    // The rectangle the fractions are of, in the view's pixels.
    QRect Reference() const;
    // The opening between the bars, in the view's pixels.
    QRect Opening() const;
    void KeepWhatTheBarsShow();
    void DragLeftBar(int x);
    void DragRightBar(int x);
    void DragTopBar(int y);
    void DragBottomBar(int y);
    void DragFrame(QPoint at);
    // The fixed ratio after `moved` was dragged: the other two sides follow about their centre.
    void KeepRatio(CropBarSide moved);
    void FitRatioInOpening();
    void ShowRatio();

    QWidget* View;
    // The bars' inner edges in the view's pixels: the left bar's width, where the right
    // bar begins, the top bar's height, where the bottom bar begins.
    int LeftEdge = 0;
    int RightEdge = 0;
    int TopEdge = 0;
    int BottomEdge = 0;
    QColor Colour{102, 102, 102};
    bool Shown = true;
    QLabel* RatioLabel = nullptr;
    std::function<RatioChoices()> ChosenRatios;
    QLabel* SizeLabel = nullptr;
    std::function<QString()> DescribeSize;
    FrameFractions Kept;
    QRect Picture;
    bool Dragging = false;
    std::optional<CropBarSide> Held;  // the bar being dragged; none: the frame
    int DragX = 0;
    int DragY = 0;
    std::optional<double> FixedRatio;
};

}  // namespace kelvaro
