#pragma once
// The crop frame: four bars laid over the preview and the opening between
// them. The user drags one bar at a time, or moves the whole frame by dragging
// inside the opening; a preview render places it over the covered picture.
// Every bar stays at least 8 pixels thick and the opening at least 32 pixels
// wide and high. The bars' darkness, and the label beside the frame, show how
// near the opening is to a standard ratio.

#include <QObject>
#include <QPoint>
#include <functional>

#include "engine/ParameterSignature.h"
#include "engine/Render.h"
#include "ui/FrameRatio.h"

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

    // The bars along the preview's edges, each keeping its thickness.
    void LayAroundPreview();
    // Hidden while the preview is zoomed in; shown again as they were.
    void ShowBars(bool shown);
    // The frame around the whole preview, 8-pixel bars.
    void Reset();
    // A placement in the preview's pixels.
    void Place(const CropFramePlacement& placement);
    // The bars at the given thicknesses along the preview's edges, as Margins() gave them.
    void SetMargins(const CropMargins& margins);

    CropMargins Margins() const;
    // The margins Reset gives, and those that open the frame on `opening` (preview pixels).
    CropMargins ResetMargins() const;
    CropMargins MarginsOpeningOn(const QRect& opening) const;
    // The opening between the bars as a render reads it: in the preview's pixels.
    CropOpening Opening() const;

signals:
    // The user dragged a bar or the frame.
    void FrameDragged();
    // A render placed the frame over the picture it covers.
    void FramePlaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    bool Dragging = false;
    int DragX = 0;
    int DragY = 0;
};

}  // namespace kelvaro
