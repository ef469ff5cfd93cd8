// The crop frame: four bars over the preview and the opening between them.
// The user drags one bar at a time or moves the whole frame by dragging inside
// the opening; the render places it over the covered picture with "Auto".
// Every bar stays at least 8 pixels thick and the opening at least 32 pixels
// wide and high. The bars are the window's children, so their vertical
// positions include the preview control's top edge.

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

#include "ui/FrameRatio.h"
#include "ui/PreviewImage.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"

namespace kelvaro {

namespace {

// The smallest bar thickness and the smallest opening width and height that single-bar drags keep.
constexpr int kBarThickness = 8;
constexpr int kSmallestOpening = 32;
// The largest shift, either way, that the move buttons give ShiftX and ShiftY. Each click steps by
// one.
constexpr int kMoveLimit = 60;

// Only the Window role changes, so the bar's other palette colours and its cursor stay.
void PaintBar(QFrame* bar, const QColor& colour) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colour);
    bar->setPalette(palette);
}

}  // namespace

void MainWindow::ConnectCropFrame() {
    // The four bars and the preview canvas all feed eventFilter. Both crop check boxes end in
    // AutoCropToggled, and the move buttons step the document's shift.
    for (QWidget* w : {static_cast<QWidget*>(CropBarLeft), static_cast<QWidget*>(CropBarRight),
                       static_cast<QWidget*>(CropBarTop), static_cast<QWidget*>(CropBarBottom),
                       static_cast<QWidget*>(PreviewCanvas)})
        w->installEventFilter(this);
    connect(ResetFrameButton, &QToolButton::clicked, this, [this] { ResetFrame(); });
    connect(AutoCropCheck, &QCheckBox::toggled, this, [this] { AutoCropToggled(); });
    connect(KeepProportionsCheck, &QCheckBox::toggled, this, [this] { AutoCropToggled(); });
    connect(MoveLeftButton, &QToolButton::clicked, this, [this] { MoveLeft(); });
    connect(MoveRightButton, &QToolButton::clicked, this, [this] { MoveRight(); });
    connect(MoveUpButton, &QToolButton::clicked, this, [this] { MoveUp(); });
    connect(MoveDownButton, &QToolButton::clicked, this, [this] { MoveDown(); });
    connect(MoveCenterButton, &QToolButton::clicked, this, [this] { MoveToCenter(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool bar = watched == CropBarLeft || watched == CropBarRight || watched == CropBarTop || watched == CropBarBottom;
    // Events of any other watched object pass through untouched.
    if (!bar && watched != PreviewCanvas) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a quick pair
        // A double click starts a drag just as a press does. Returning true keeps the press from
        // reaching the bar or canvas.
        CropBarPressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        CropBarReleased();
        return true;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Positions are in the watched widget's pixels: a bar's own pixels for a bar drag, and the
        // canvas's pixels for a frame drag.
        if (watched == CropBarLeft) DragLeftBar(at.x());
        else if (watched == CropBarRight) DragRightBar(at.x());
        else if (watched == CropBarTop) DragTopBar(at.y());
        else if (watched == CropBarBottom) DragBottomBar(at.y());
        else DragFrame(at);
        return true;
    }
    case QEvent::Resize:
        // The resize is not consumed, so the canvas still handles it after the left bar follows.
        if (watched == PreviewCanvas) PreviewResized();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::CropBarPressed(QPoint at) {
    FrameDragX = at.x();
    FrameDragY = at.y();
    FrameDragging = true;
}

void MainWindow::CropBarReleased() { FrameDragging = false; }

// The left bar's left edge stays at the canvas edge, so the local x follows the cursor and
// FrameDragX is updated each step. Example: width 20, FrameDragX 5 and x 15 give 30, capped 32
// pixels short of the right bar. That cap is applied last and wins over the floor.
void MainWindow::DragLeftBar(int x) {
    if (FrameDragging) {
        const int rightLeft = CropBarRight->x() - PreviewCanvas->x();
        int width = std::max(CropBarLeft->width() + x - FrameDragX, kBarThickness);
        width = std::min(width, rightLeft - kSmallestOpening);
        CropBarLeft->resize(width, CropBarLeft->height());
        FrameDragX = x;
    }
    UpdateFrameRatio();
}

// The bar moves with the mouse, so x stays near where the button went down and
// FrameDragX keeps that value; the bar's right edge stays put.
void MainWindow::DragRightBar(int x) {
    if (FrameDragging) {
        const int oldLeft = CropBarRight->x() - PreviewCanvas->x();
        // Example: oldLeft 400, FrameDragX 4 and x 10 give 406. The value stays at least 8 pixels
        // inside the canvas's right edge and 32 pixels past the left bar.
        int left = std::min(oldLeft + x - FrameDragX, PreviewCanvas->width() - kBarThickness);
        left = std::max(left, CropBarLeft->width() + kSmallestOpening);
        // The width grows by what the left edge lost, so the right edge stays put. FrameDragX is
        // not updated, because the bar moves under the cursor.
        CropBarRight->setGeometry(PreviewCanvas->x() + left, CropBarRight->y(), CropBarRight->width() + oldLeft - left,
                                CropBarRight->height());
    }
    UpdateFrameRatio();
}

void MainWindow::DragTopBar(int y) {
    if (FrameDragging) {
        // The 32-pixel opening cap comes first, then the 8-pixel floor, so the floor wins if the
        // two clash.
        int height = std::min(CropBarTop->height() + y - FrameDragY, CropBarBottom->y() - kSmallestOpening - CropBarTop->y());
        height = std::max(height, kBarThickness);
        CropBarTop->resize(CropBarTop->width(), height);
        FrameDragY = y;
    }
    UpdateFrameRatio();
}

void MainWindow::DragBottomBar(int y) {
    if (FrameDragging) {
        const int oldTop = CropBarBottom->y();
        // The new upper edge lies between 32 pixels below the top bar and 8 pixels above the
        // canvas bottom. The height changes oppositely, so the lower edge stays.
        int top = std::min(oldTop + y - FrameDragY, PreviewCanvas->y() + PreviewCanvas->height() - kBarThickness);
        top = std::max(top, CropBarTop->y() + CropBarTop->height() + kSmallestOpening);
        CropBarBottom->setGeometry(CropBarBottom->x(), top, CropBarBottom->width(), CropBarBottom->height() + oldTop - top);
    }
    UpdateFrameRatio();
}

// The opening keeps its size and stops at a side once that side's bar is
// 8 pixels thick, while the mouse goes on.
void MainWindow::DragFrame(QPoint at) {
    if (FrameDragging) {
        // Moving left thins the left bar and widens the right bar equally. Example: width 40 and a
        // 50-pixel move give d 8, so the right bar shifts 32 left and grows 32, and the opening
        // keeps its width.
        if (at.x() < FrameDragX) {
            const int old = CropBarLeft->width();
            const int d = std::max(old + at.x() - FrameDragX, kBarThickness);
            CropBarRight->setGeometry(CropBarRight->x() + d - old, CropBarRight->y(), CropBarRight->width() + old - d,
                                    CropBarRight->height());
            CropBarLeft->resize(d, CropBarLeft->height());
        } else if (at.x() > FrameDragX) {
            // Moving right thins the right bar from its left edge and widens the left bar to
            // match.
            const int old = CropBarRight->width();
            const int d = std::max(old - (at.x() - FrameDragX), kBarThickness);
            CropBarRight->setGeometry(CropBarRight->x() + old - d, CropBarRight->y(), d, CropBarRight->height());
            CropBarLeft->resize(CropBarLeft->width() + old - d, CropBarLeft->height());
        }
        if (at.y() < FrameDragY) {
            // Vertical moves follow the same scheme with the top and bottom bars.
            const int old = CropBarTop->height();
            const int d = std::max(old + at.y() - FrameDragY, kBarThickness);
            CropBarBottom->setGeometry(CropBarBottom->x(), CropBarBottom->y() + d - old, CropBarBottom->width(),
                                     CropBarBottom->height() + old - d);
            CropBarTop->resize(CropBarTop->width(), d);
        } else if (at.y() > FrameDragY) {
            const int old = CropBarBottom->height();
            const int d = std::max(old - (at.y() - FrameDragY), kBarThickness);
            CropBarBottom->setGeometry(CropBarBottom->x(), CropBarBottom->y() + old - d, CropBarBottom->width(), d);
            CropBarTop->resize(CropBarTop->width(), CropBarTop->height() + old - d);
        }
    }
    // The canvas does not move, so the position is stored even with no button held; a press
    // overwrites it anyway.
    FrameDragX = at.x();
    FrameDragY = at.y();
}

// Only the left bar takes the canvas's new height here.
void MainWindow::PreviewResized() { CropBarLeft->resize(CropBarLeft->width(), PreviewCanvas->height()); }

void MainWindow::ResetFrame() {
    const QRect preview = PreviewCanvas->geometry();
    // Each bar is laid 8 pixels thick along its canvas edge, so the opening is everything between
    // them.
    CropBarLeft->setGeometry(preview.left(), preview.top(), kBarThickness, preview.height());
    CropBarTop->setGeometry(preview.left(), preview.top(), preview.width(), kBarThickness);
    CropBarRight->setGeometry(preview.left() + preview.width() - kBarThickness, preview.top(), kBarThickness,
                            preview.height());
    CropBarBottom->setGeometry(preview.left(), preview.top() + preview.height() - kBarThickness, preview.width(),
                             kBarThickness);
    UpdateFrameRatio();
}

// The placement is in the preview control's pixels; the bars are the window's
// children, so vertical positions gain the control's top edge.
void MainWindow::PlaceCropFrame(const CropFramePlacement& p) {
    const QRect preview = PreviewCanvas->geometry();
    // The top and left bars keep their position and only take the placement's thickness.
    CropBarTop->setGeometry(CropBarTop->x(), CropBarTop->y(), CropBarTop->width(), p.PanelTopHeight);
    const int bottomTop = p.PanelBottomTop + preview.top();
    // The bottom bar reaches down to the window's own bottom edge.
    CropBarBottom->setGeometry(CropBarBottom->x(), bottomTop, CropBarBottom->width(), height() - bottomTop);
    CropBarLeft->setGeometry(CropBarLeft->x(), CropBarLeft->y(), p.PanelLeftWidth, CropBarLeft->height());
    // PanelRightLeft is measured from the canvas's left edge, and the width takes the bar to the
    // canvas's right edge. Example: 560 in a 600-wide canvas leaves a bar 40 wide.
    CropBarRight->setGeometry(preview.left() + p.PanelRightLeft, CropBarRight->y(), preview.width() - p.PanelRightLeft,
                            CropBarRight->height());
    UpdateFrameRatio();
}

// The options are read each time, so a ratio switched on there shows at the
// frame's next change.
void MainWindow::UpdateFrameRatio() {
    const int openingWidth = CropBarRight->x() - CropBarLeft->x() - CropBarLeft->width();
    const int openingHeight = CropBarBottom->y() - CropBarTop->y() - CropBarTop->height();
    // Without an options window, the first three choices count: 1:1, 3:2 and 4:3, by the order
    // read below.
    RatioChoices chosen{true, true, true, false, false, false};
    if (OptionsWindow) {
        chosen = {OptionsWindow->Ratio1x1Check->isChecked(),  OptionsWindow->Ratio3x2Check->isChecked(),
                  OptionsWindow->Ratio4x3Check->isChecked(),  OptionsWindow->Ratio16x9Check->isChecked(),
                  OptionsWindow->Ratio5x4Check->isChecked(),  OptionsWindow->Ratio7x5Check->isChecked()};
    }
    const FrameRatioLook look = LookForOpening(openingWidth, openingHeight, chosen);
    CropRatioLabel->setText(look.Label);
    // A negative grey changes only the text and keeps the label's colour.
    if (look.LabelGrey >= 0) {
        QPalette palette = CropRatioLabel->palette();
        palette.setColor(QPalette::WindowText, QColor(look.LabelGrey, look.LabelGrey, look.LabelGrey));
        CropRatioLabel->setPalette(palette);
    }
    const QColor bars(look.BarGrey, look.BarGrey, look.BarGrey);
    // All four bars get the same grey from the look.
    for (QFrame* bar : {CropBarLeft, CropBarRight, CropBarTop, CropBarBottom}) PaintBar(bar, bars);
}

void MainWindow::AutoCropToggled() {
    // Keep-proportions can be changed only while Auto crop is on. Either toggle refreshes the
    // preview directly.
    KeepProportionsCheck->setEnabled(AutoCropCheck->isChecked());
    RefreshPreview();
}

void MainWindow::MoveLeft() {
    // The shift is clamped to -60..60, and a click at the limit still asks for a refresh.
    if (Document->ShiftX > -kMoveLimit) --Document->ShiftX;
    RequestRefresh();
}

void MainWindow::MoveRight() {
    if (Document->ShiftX < kMoveLimit) ++Document->ShiftX;
    RequestRefresh();
}

void MainWindow::MoveUp() {
    if (Document->ShiftY > -kMoveLimit) --Document->ShiftY;
    RequestRefresh();
}

void MainWindow::MoveDown() {
    if (Document->ShiftY < kMoveLimit) ++Document->ShiftY;
    RequestRefresh();
}

void MainWindow::MoveToCenter() {
    Document->ShiftX = 0;
    Document->ShiftY = 0;
    RequestRefresh();
}

// The frame is read in canvas pixels, with ControlWidth taken from the canvas. It is handed, with
// the document's DisplayRect, to MapCropFrameToOutput for a result of width by height pixels.
CropRect MainWindow::FrameCropFor(int width, int height) const {
    CropOpening opening;
    opening.PanelLeftWidth = CropBarLeft->width();
    opening.PanelRightWidth = CropBarRight->width();
    opening.PanelTopHeight = CropBarTop->height();
    // Turned from window pixels into canvas pixels by subtracting the canvas's top.
    opening.PanelBottomTop = CropBarBottom->y() - PreviewCanvas->y();
    opening.ControlWidth = PreviewCanvas->width();
    return MapCropFrameToOutput(opening, Document->DisplayRect, width, height);
}

}  // namespace kelvaro
