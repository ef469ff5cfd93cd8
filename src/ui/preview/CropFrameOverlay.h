#pragma once
// The crop frame: the part of the picture to keep, as fractions of the picture,
// shown as four bars laid over the preview with the opening between them. The
// bars are laid from the part whenever the picture moves or the preview changes
// size, so no window size changes what the frame keeps. The user drags one bar
// at a time, or moves the whole frame by dragging inside the opening; every bar
// stays at least 8 pixels thick and the opening at least 32 pixels wide and
// high. The bars' darkness, and the label beside the frame, show how near the
// opening is to a standard ratio.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

#include "pixels/FrameFractions.h"
#include "ui/preview/FrameRatio.h"

class QFrame;
class QLabel;
class QWidget;

namespace kelvaro {

class CropFrameOverlay : public QObject {
    Q_OBJECT

public:
    // The bars are children of host, raised over preview (another of its
    // children), so their positions are the host's pixels.
    CropFrameOverlay(QWidget* host, QWidget* preview);

    // Where the ratio's name is shown, and which ratios count; both are read
    // at each change of the frame, so a ratio switched on shows at the next one.
    void ShowRatioIn(QLabel* label);
    void ChooseRatiosWith(std::function<RatioChoices()> chosen);
    // Where the frame's size in the result is shown, and how it is told
    // (empty while there is nothing to measure); updated with the ratio.
    void ShowSizeIn(QLabel* label, std::function<QString()> describe);

    // Where the picture lies in the preview's pixels; an empty rectangle while
    // none is shown (the frame is then a part of the whole preview).
    void FollowPicture(const QRect& picture);
    // The bars laid again over the part, along the preview's present edges.
    void LayAroundPreview();
    // Hidden while the preview is zoomed in; shown again as they were.
    void ShowBars(bool shown);
    std::vector<QWidget*> Bars() const;

    // The part of the picture the frame keeps.
    FrameFractions Part() const { return Kept; }
    void SetPart(const FrameFractions& part);
    // The whole picture.
    void Reset();

signals:
    // The user dragged a bar or the frame.
    void FrameDragged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rectangle the fractions are of, in the preview's pixels.
    QRect Reference() const;
    // The opening between the bars, in the preview's pixels.
    QRect Opening() const;
    void LayBars();
    void KeepWhatTheBarsShow();
    void Pressed(QPoint at);
    void DragLeftBar(int x);
    void DragRightBar(int x);
    void DragTopBar(int y);
    void DragBottomBar(int y);
    void DragFrame(QPoint at);
    void ShowRatio();

    QWidget* Host;
    QWidget* Preview;
    QFrame* Left;
    QFrame* Right;
    QFrame* Top;
    QFrame* Bottom;
    QLabel* RatioLabel = nullptr;
    std::function<RatioChoices()> ChosenRatios;
    QLabel* SizeLabel = nullptr;
    std::function<QString()> DescribeSize;
    FrameFractions Kept;
    QRect Picture;
    bool Dragging = false;
    int DragX = 0;
    int DragY = 0;
};

}  // namespace kelvaro
