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
#include "ui/TForm1.h"
#include "ui/TFormOptions.h"

namespace kelvaro {

namespace {

// Smallest thickness a bar can be dragged or pushed down to; the frame reset button also sets
// every bar to exactly this.
constexpr int kBarThickness = 8;
// Smallest width and height a single-bar drag can leave between the bars. A drag of the whole
// opening keeps the opening's size and does not use this limit.
constexpr int kSmallestOpening = 32;
// The arrow buttons keep Lens->ShiftX and Lens->ShiftY within -60..60, one unit per click.
constexpr int kMoveLimit = 60;

// Only changes the palette's Window role, so the colour shows only because MakeCropBar turns on
// background filling for each bar.
void PaintBar(QFrame* bar, const QColor& colour) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colour);
    bar->setPalette(palette);
}

}  // namespace

// The event filter is what routes the bars' and the preview's mouse and resize events to the
// handlers below. Both check boxes lead to the same handler.
void TForm1::ConnectCropFrame() {
    for (QWidget* w : {static_cast<QWidget*>(PanelLeft), static_cast<QWidget*>(PanelRight),
                       static_cast<QWidget*>(PanelTop), static_cast<QWidget*>(PanelBottom),
                       static_cast<QWidget*>(Image1)})
        w->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(CheckAuto, &QCheckBox::toggled, this, [this] { CheckAutoClick(); });
    connect(CheckOriginal, &QCheckBox::toggled, this, [this] { CheckAutoClick(); });
    connect(ButtonLeft, &QToolButton::clicked, this, [this] { ButtonLeftClick(); });
    connect(ButtonRight, &QToolButton::clicked, this, [this] { ButtonRightClick(); });
    connect(ButtonUp, &QToolButton::clicked, this, [this] { ButtonUpClick(); });
    connect(ButtonDown, &QToolButton::clicked, this, [this] { ButtonDownClick(); });
    connect(ButtonCenter, &QToolButton::clicked, this, [this] { ButtonCenterClick(); });
}

// Mouse events from the four bars and the preview are consumed (true), so those widgets never
// handle them themselves. A preview resize is acted on but still passed on.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const bool bar = watched == PanelLeft || watched == PanelRight || watched == PanelTop || watched == PanelBottom;
    if (!bar && watched != Image1) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a quick pair
        // The position is in the pressed widget's own coordinates, so it is the start point for
        // the moves that the same widget reports.
        PanelLeftMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        PanelLeftMouseUp();
        return true;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == PanelLeft) PanelLeftMouseMove(at.x());
        else if (watched == PanelRight) PanelRightMouseMove(at.x());
        else if (watched == PanelTop) PanelTopMouseMove(at.y());
        else if (watched == PanelBottom) PanelBottomMouseMove(at.y());
        else Image1MouseMove(at);
        return true;
    }
    case QEvent::Resize:
        if (watched == Image1) Image1Resize();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Shared by all five watched widgets: one drag at a time, started by any press and ended by any
// release.
void TForm1::PanelLeftMouseDown(QPoint at) {
    FrameDragX = at.x();
    FrameDragY = at.y();
    FrameDragging = true;
}

void TForm1::PanelLeftMouseUp() { FrameDragging = false; }

// The left bar's left edge never moves, so x keeps its meaning across moves and FrameDragX is
// reset to it. For example, width 20, FrameDragX 5 and x 15 give width 30. The width is capped so
// the opening stays 32 wide; with the right bar 300 pixels into the preview, the cap is 268.
void TForm1::PanelLeftMouseMove(int x) {
    if (FrameDragging) {
        const int rightLeft = PanelRight->x() - Image1->x();
        int width = std::max(PanelLeft->width() + x - FrameDragX, kBarThickness);
        width = std::min(width, rightLeft - kSmallestOpening);
        PanelLeft->resize(width, PanelLeft->height());
        FrameDragX = x;
    }
    // Runs on every move the bar reports, with or without a drag.
    UpdateFrameRatio();
}

// The bar moves with the mouse, so x stays near where the button went down and
// FrameDragX keeps that value; the bar's right edge stays put.
void TForm1::PanelRightMouseMove(int x) {
    if (FrameDragging) {
        const int oldLeft = PanelRight->x() - Image1->x();
        // `left` is the right bar's x measured from the preview's left edge. It may go no further
        // right than 8 pixels before the preview's right edge, and no further left than 32 pixels
        // past the left bar.
        int left = std::min(oldLeft + x - FrameDragX, Image1->width() - kBarThickness);
        left = std::max(left, PanelLeft->width() + kSmallestOpening);
        // The width grows by what the x lost, so the right edge stays put. For example, oldLeft
        // 300, width 20 and a move 10 pixels left give left 290 and width 30.
        PanelRight->setGeometry(Image1->x() + left, PanelRight->y(), PanelRight->width() + oldLeft - left,
                                PanelRight->height());
    }
    UpdateFrameRatio();
}

void TForm1::PanelTopMouseMove(int y) {
    if (FrameDragging) {
        // The cap keeps the opening 32 high above the bottom bar; the 8-pixel floor is applied
        // afterwards. As with the left bar, the top edge is fixed, so FrameDragY follows y.
        int height = std::min(PanelTop->height() + y - FrameDragY, PanelBottom->y() - kSmallestOpening - PanelTop->y());
        height = std::max(height, kBarThickness);
        PanelTop->resize(PanelTop->width(), height);
        FrameDragY = y;
    }
    UpdateFrameRatio();
}

void TForm1::PanelBottomMouseMove(int y) {
    if (FrameDragging) {
        const int oldTop = PanelBottom->y();
        // `top` is in window coordinates: no lower than 8 pixels above the preview's bottom, and
        // no higher than 32 pixels below the top bar.
        int top = std::min(oldTop + y - FrameDragY, Image1->y() + Image1->height() - kBarThickness);
        top = std::max(top, PanelTop->y() + PanelTop->height() + kSmallestOpening);
        // The height grows by what the top moved up, so the bar's bottom edge stays fixed.
        // FrameDragY is kept for the reason given above the right bar's handler.
        PanelBottom->setGeometry(PanelBottom->x(), top, PanelBottom->width(), PanelBottom->height() + oldTop - top);
    }
    UpdateFrameRatio();
}

// The opening keeps its size and stops at a side once that side's bar is
// 8 pixels thick, while the mouse goes on.
void TForm1::Image1MouseMove(QPoint at) {
    if (FrameDragging) {
        // Moving left shrinks the left bar and shifts the right bar's x by the same amount while
        // widening it, so its right edge stays. For example, a left bar 50 wide and a 10-pixel
        // move give 40. A bar 12 wide gives 8, so everything shifts only 4.
        if (at.x() < FrameDragX) {
            const int old = PanelLeft->width();
            const int d = std::max(old + at.x() - FrameDragX, kBarThickness);
            PanelRight->setGeometry(PanelRight->x() + d - old, PanelRight->y(), PanelRight->width() + old - d,
                                    PanelRight->height());
            PanelLeft->resize(d, PanelLeft->height());
        } else if (at.x() > FrameDragX) {
            // Mirror case: the right bar gives up width down to 8 pixels and the left bar gains
            // exactly that much.
            const int old = PanelRight->width();
            const int d = std::max(old - (at.x() - FrameDragX), kBarThickness);
            PanelRight->setGeometry(PanelRight->x() + old - d, PanelRight->y(), d, PanelRight->height());
            PanelLeft->resize(PanelLeft->width() + old - d, PanelLeft->height());
        }
        if (at.y() < FrameDragY) {
            const int old = PanelTop->height();
            const int d = std::max(old + at.y() - FrameDragY, kBarThickness);
            PanelBottom->setGeometry(PanelBottom->x(), PanelBottom->y() + d - old, PanelBottom->width(),
                                     PanelBottom->height() + old - d);
            PanelTop->resize(PanelTop->width(), d);
        } else if (at.y() > FrameDragY) {
            const int old = PanelBottom->height();
            const int d = std::max(old - (at.y() - FrameDragY), kBarThickness);
            PanelBottom->setGeometry(PanelBottom->x(), PanelBottom->y() + old - d, PanelBottom->width(), d);
            PanelTop->resize(PanelTop->width(), PanelTop->height() + old - d);
        }
    }
    // The preview does not move, so the reference point follows the mouse on every move. Each step
    // then applies only the change since the previous event.
    FrameDragX = at.x();
    FrameDragY = at.y();
}

// Only the left bar follows the preview's height; the other bars keep their geometry until the
// frame is reset or placed.
void TForm1::Image1Resize() { PanelLeft->resize(PanelLeft->width(), Image1->height()); }

// Puts the frame at its widest: each bar 8 pixels thick along one edge of the preview. A 600×400
// preview gives a 584×384 opening.
void TForm1::SpeedButton1Click() {
    const QRect preview = Image1->geometry();
    PanelLeft->setGeometry(preview.left(), preview.top(), kBarThickness, preview.height());
    PanelTop->setGeometry(preview.left(), preview.top(), preview.width(), kBarThickness);
    PanelRight->setGeometry(preview.left() + preview.width() - kBarThickness, preview.top(), kBarThickness,
                            preview.height());
    PanelBottom->setGeometry(preview.left(), preview.top() + preview.height() - kBarThickness, preview.width(),
                             kBarThickness);
    UpdateFrameRatio();
}

// The placement is in the preview control's pixels; the bars are the window's
// children, so vertical positions gain the control's top edge.
void TForm1::PlaceCropFrame(const CropFramePlacement& p) {
    const QRect preview = Image1->geometry();
    // The top bar keeps its y, so only its height comes from the placement.
    PanelTop->setGeometry(PanelTop->x(), PanelTop->y(), PanelTop->width(), p.PanelTopHeight);
    const int bottomTop = p.PanelBottomTop + preview.top();
    // The bottom bar is stretched down to the window's bottom edge, not the preview's.
    PanelBottom->setGeometry(PanelBottom->x(), bottomTop, PanelBottom->width(), height() - bottomTop);
    PanelLeft->setGeometry(PanelLeft->x(), PanelLeft->y(), p.PanelLeftWidth, PanelLeft->height());
    // The right bar is stretched to the preview's right edge. The left bar's x stays, so its width
    // is used directly.
    PanelRight->setGeometry(preview.left() + p.PanelRightLeft, PanelRight->y(), preview.width() - p.PanelRightLeft,
                            PanelRight->height());
    UpdateFrameRatio();
}

// The options are read each time, so a ratio switched on there shows at the
// frame's next change.
void TForm1::UpdateFrameRatio() {
    // The gap between the left bar's right edge and the right bar's left edge. For example, left x
    // 10 and width 30 with right x 250 give 210.
    const int openingWidth = PanelRight->x() - PanelLeft->x() - PanelLeft->width();
    const int openingHeight = PanelBottom->y() - PanelTop->y() - PanelTop->height();
    // Without the options window, the first three ratios are chosen. The order matches the check
    // boxes below: 1:1, 3:2, 4:3, 16:9, 5:4, 7:5.
    RatioChoices chosen{true, true, true, false, false, false};
    if (FormOptions) {
        chosen = {FormOptions->Check1v1->isChecked(),  FormOptions->Check3v2->isChecked(),
                  FormOptions->Check4v3->isChecked(),  FormOptions->Check16v9->isChecked(),
                  FormOptions->Check5v4->isChecked(),  FormOptions->Check7v5->isChecked()};
    }
    const FrameRatioLook look = LookForOpening(openingWidth, openingHeight, chosen);
    LabelCrop->setText(look.Label);
    // A negative grey leaves the label's current colour.
    if (look.LabelGrey >= 0) {
        QPalette palette = LabelCrop->palette();
        palette.setColor(QPalette::WindowText, QColor(look.LabelGrey, look.LabelGrey, look.LabelGrey));
        LabelCrop->setPalette(palette);
    }
    const QColor bars(look.BarGrey, look.BarGrey, look.BarGrey);
    for (QFrame* bar : {PanelLeft, PanelRight, PanelTop, PanelBottom}) PaintBar(bar, bars);
}

void TForm1::CheckAutoClick() {
    // "Keep proportions" can be used only while "Auto" is checked.
    CheckOriginal->setEnabled(CheckAuto->isChecked());
    RadioOriginalChange();
}

void TForm1::ButtonLeftClick() {
    // The refresh is requested even when the shift is already at its limit.
    if (Lens->ShiftX > -kMoveLimit) --Lens->ShiftX;
    RequestRefresh();
}

void TForm1::ButtonRightClick() {
    if (Lens->ShiftX < kMoveLimit) ++Lens->ShiftX;
    RequestRefresh();
}

void TForm1::ButtonUpClick() {
    if (Lens->ShiftY > -kMoveLimit) --Lens->ShiftY;
    RequestRefresh();
}

void TForm1::ButtonDownClick() {
    if (Lens->ShiftY < kMoveLimit) ++Lens->ShiftY;
    RequestRefresh();
}

// Both shifts go back to zero together and one refresh follows.
void TForm1::ButtonCenterClick() {
    Lens->ShiftX = 0;
    Lens->ShiftY = 0;
    RequestRefresh();
}

}  // namespace kelvaro
