// "Before | After": the photo and its correction in one picture, split by a
// line the user drags across it, in the fitted view and zoomed alike. A line
// over one picture keeps both halves at the same place and zoom, so a straight
// edge can be followed across the split, which two pictures side by side at
// half the size would not allow.

#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "ui/window/MainWindow.h"
#include "ui/preview/PreviewDisplay.h"
#include "ui/preview/PreviewView.h"

namespace kelvaro {

void MainWindow::ConnectSplit() {
    connect(SplitButton, &QToolButton::clicked, this, [this](bool on) { SetSplitView(on); });
    connect(new QShortcut(QKeySequence(Qt::Key_S), this), &QShortcut::activated, this,
            [this] { SetSplitView(!SplitView); });
    connect(Preview, &PreviewView::SplitDraggedTo, this, [this](int x) {
        const QRect area = ShownPictureArea();
        if (area.width() <= 0) return;
        SplitFraction = std::clamp(static_cast<double>(x - area.left()) / area.width(), 0.0, 1.0);
        RedrawSplit();
    });
    // "Before" shows the photo alone: the line has nothing to split.
    connect(BeforeRadio, &QRadioButton::toggled, this, [this] { PlaceSplitLine(); });
}

void MainWindow::SetSplitView(bool shown) {
    SplitView = shown && PhotoLoaded();
    SplitButton->setChecked(SplitView);
    if (SplitView && BeforeRadio->isChecked()) {
        AfterRadio->click();  // renders "After", which draws the split
        return;
    }
    RedrawSplit();
}

void MainWindow::RedrawSplit() {
    if (ZoomPercent > 0) {
        RenderZoomView();
    } else if (AfterRadio->isChecked() && !AfterPreview.isNull()) {
        // One drawing per move of the line; the grid, when chosen, goes over it.
        DisplayPreview(AfterPreview);
        if (GridButton->isChecked()) ShowGridIfChosen();
    }
    PlaceSplitLine();
}

QImage MainWindow::WithBeforeOnTheLeft(const QImage& after, const QImage& before) const {
    QImage both = after.convertToFormat(QImage::Format_RGB32);
    const int split = static_cast<int>(SplitFraction * both.width());
    QPainter painter(&both);
    painter.drawImage(QRect(0, 0, split, both.height()), before, QRect(0, 0, split, before.height()));
    return both;
}

QRect MainWindow::ShownPictureArea() const {
    if (ZoomPercent > 0) return Preview->ZoomedArea();
    const PixelRect r = DisplayRectangle(AfterPreview.size(), Preview->size(), PreviewSideLength);
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The line's handle is 5 pixels wide, centred on the split.
void MainWindow::PlaceSplitLine() {
    constexpr int kHandleWidth = 5;
    const bool shown = SplitView && PhotoLoaded() && AfterRadio->isChecked() && !AfterPreview.isNull();
    if (!shown) {
        Preview->ShowSplitLine(std::nullopt);
        return;
    }
    const QRect area = ShownPictureArea();
    Preview->ShowSplitLine(QRect(area.left() + static_cast<int>(SplitFraction * area.width()) - kHandleWidth / 2,
                                 area.top(), kHandleWidth, area.height()));
}

}  // namespace kelvaro
