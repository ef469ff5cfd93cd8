/*
 * Keeps a crop frame made of four bar widgets laid over a preview, and reports the opening between
 * them. One event filter on the bars and the preview turns mouse input into drags. A press records
 * the mouse position and sets Dragging, each move resizes or shifts bars against that position,
 * and a release clears it. Bars sit in the host's pixels, while Place, Opening and
 * MarginsOpeningOn work in the preview's pixels by adding or subtracting the preview's position.
 * After each layout change ShowRatio recolours the bars and refreshes the optional ratio and size
 * labels.
 */
#include "ui/CropFrameOverlay.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "ui/CropBar.h"

namespace kelvaro {

namespace {

// Smallest thickness a bar keeps. It is also a new bar's size and the margin Reset gives each
// side.
constexpr int kBarThickness = 8;
// Smallest width and height of the opening that a single-bar drag leaves between opposite bars.
constexpr int kSmallestOpening = 32;

// Builds one bar as a child of host. openingSide is the bar's edge that faces the opening, so the
// left bar passes its right edge. The bar starts 8 by 8 pixels until a layout call gives it its
// span.
QFrame* MakeBar(QWidget* host, const char* name, Qt::CursorShape cursor, Qt::Edge openingSide) {
    auto* bar = new CropBar(host, openingSide);
    bar->setObjectName(QString::fromLatin1(name));
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(102, 102, 102));
    bar->setPalette(palette);
    bar->setCursor(cursor);
    bar->setToolTip(QStringLiteral("Drag to move this edge of the crop frame"));
    bar->resize(kBarThickness, kBarThickness);
    return bar;
}

// Only the Window role changes, so the rest of the bar's palette and its cursor stay.
void PaintBar(QFrame* bar, const QColor& colour) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colour);
    bar->setPalette(palette);
}

}  // namespace

// Without a ChooseRatiosWith call, the first three ratio choices count.
CropFrameOverlay::CropFrameOverlay(QWidget* host, QWidget* preview)
    : QObject(host),
      Host(host),
      Preview(preview),
      Left(MakeBar(host, "CropBarLeft", Qt::SizeHorCursor, Qt::RightEdge)),
      Right(MakeBar(host, "CropBarRight", Qt::SizeHorCursor, Qt::LeftEdge)),
      Top(MakeBar(host, "CropBarTop", Qt::SizeVerCursor, Qt::BottomEdge)),
      Bottom(MakeBar(host, "CropBarBottom", Qt::SizeVerCursor, Qt::TopEdge)),
      ChosenRatios([] { return RatioChoices{true, true, true, false, false, false}; }) {
    for (QFrame* bar : {Left, Right, Top, Bottom}) {
        // Raised so the bars stay above the preview, which shares their host.
        bar->raise();
        bar->installEventFilter(this);
    }
    // Watching the preview lets a press inside the opening drag the whole frame, and lets the
    // preview's resizes reach the left bar.
    Preview->installEventFilter(this);
}

void CropFrameOverlay::ShowRatioIn(QLabel* label) { RatioLabel = label; }

void CropFrameOverlay::ShowSizeIn(QLabel* label, std::function<QString()> describe) {
    SizeLabel = label;
    DescribeSize = std::move(describe);
}

void CropFrameOverlay::ChooseRatiosWith(std::function<RatioChoices()> chosen) { ChosenRatios = std::move(chosen); }

bool CropFrameOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a quick pair
        // Returning true keeps the press from reaching the bar or preview itself.
        Pressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    // After this, moves only refresh the ratio and keep DragX and DragY current.
    case QEvent::MouseButtonRelease: Dragging = false; return true;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Read before the drag step, so FrameDragged is emitted only for moves made while a press
        // is held. Positions are in the watched widget's own pixels.
        const bool dragging = Dragging;
        if (watched == Left)
            DragLeftBar(at.x());
        else if (watched == Right)
            DragRightBar(at.x());
        else if (watched == Top)
            DragTopBar(at.y());
        else if (watched == Bottom)
            DragBottomBar(at.y());
        else
            DragFrame(at);
        if (dragging) emit FrameDragged();
        return true;
    }
    case QEvent::Resize:
        // Only the left bar's height follows the preview. The event then goes on, so the preview
        // still handles its own resize.
        if (watched == Preview) Left->resize(Left->width(), Preview->height());
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CropFrameOverlay::Pressed(QPoint at) {
    DragX = at.x();
    DragY = at.y();
    Dragging = true;
}

// The left bar's left edge stays at the preview's edge, so the local x moves with the cursor and
// DragX is updated each step. Example: width 20, DragX 5 and x 15 give 30. If the right bar starts
// 300 pixels into the preview, the width is capped at 268. The cap is applied last, so it wins
// over the 8-pixel floor.
void CropFrameOverlay::DragLeftBar(int x) {
    if (Dragging) {
        const int rightLeft = Right->x() - Preview->x();
        int width = std::max(Left->width() + x - DragX, kBarThickness);
        width = std::min(width, rightLeft - kSmallestOpening);
        Left->resize(width, Left->height());
        DragX = x;
    }
    ShowRatio();
}

// The bar moves with the mouse, so x stays near where the button went down and
// DragX keeps that value; the bar's right edge stays put.
void CropFrameOverlay::DragRightBar(int x) {
    if (Dragging) {
        const int oldLeft = Right->x() - Preview->x();
        // Example: oldLeft 400, DragX 4 and x 10 give 406. The value is kept at most 8 pixels
        // short of the preview's right edge and at least 32 pixels past the left bar.
        int left = std::min(oldLeft + x - DragX, Preview->width() - kBarThickness);
        left = std::max(left, Left->width() + kSmallestOpening);
        // The width gains what the left edge lost, so the right edge stays: a bar 50 wide at 400
        // becomes 44 wide at 406.
        Right->setGeometry(Preview->x() + left, Right->y(), Right->width() + oldLeft - left, Right->height());
    }
    ShowRatio();
}

void CropFrameOverlay::DragTopBar(int y) {
    if (Dragging) {
        // The top bar's upper edge is fixed, so DragY follows the mouse. Here the 8-pixel floor is
        // applied last and wins over the 32-pixel opening.
        int height = std::min(Top->height() + y - DragY, Bottom->y() - kSmallestOpening - Top->y());
        height = std::max(height, kBarThickness);
        Top->resize(Top->width(), height);
        DragY = y;
    }
    ShowRatio();
}

void CropFrameOverlay::DragBottomBar(int y) {
    if (Dragging) {
        const int oldTop = Bottom->y();
        // The new upper edge lies between 32 pixels below the top bar and 8 pixels above the
        // preview's bottom. The height changes by the opposite amount, so the lower edge stays.
        int top = std::min(oldTop + y - DragY, Preview->y() + Preview->height() - kBarThickness);
        top = std::max(top, Top->y() + Top->height() + kSmallestOpening);
        Bottom->setGeometry(Bottom->x(), top, Bottom->width(), Bottom->height() + oldTop - top);
    }
    ShowRatio();
}

// The opening keeps its size and stops at a side once that side's bar is
// 8 pixels thick, while the mouse goes on.
void CropFrameOverlay::DragFrame(QPoint at) {
    if (Dragging) {
        // Moving left shrinks the left bar and widens the right bar by the same amount. Example:
        // left width 40 and a 50-pixel move give d 8, so the right bar moves 32 left and grows by
        // 32, and the opening keeps its width.
        if (at.x() < DragX) {
            const int old = Left->width();
            const int d = std::max(old + at.x() - DragX, kBarThickness);
            Right->setGeometry(Right->x() + d - old, Right->y(), Right->width() + old - d, Right->height());
            Left->resize(d, Left->height());
        } else if (at.x() > DragX) {
            const int old = Right->width();
            const int d = std::max(old - (at.x() - DragX), kBarThickness);
            Right->setGeometry(Right->x() + old - d, Right->y(), d, Right->height());
            Left->resize(Left->width() + old - d, Left->height());
        }
        // Vertical moves work the same way, with the top and bottom bars.
        if (at.y() < DragY) {
            const int old = Top->height();
            const int d = std::max(old + at.y() - DragY, kBarThickness);
            Bottom->setGeometry(Bottom->x(), Bottom->y() + d - old, Bottom->width(), Bottom->height() + old - d);
            Top->resize(Top->width(), d);
        } else if (at.y() > DragY) {
            const int old = Bottom->height();
            const int d = std::max(old - (at.y() - DragY), kBarThickness);
            Bottom->setGeometry(Bottom->x(), Bottom->y() + old - d, Bottom->width(), d);
            Top->resize(Top->width(), Top->height() + old - d);
        }
    }
    // The preview does not move, so the position is stored even with no button held; the next
    // press overwrites it.
    DragX = at.x();
    DragY = at.y();
}

void CropFrameOverlay::ShowBars(bool shown) {
    for (QFrame* bar : {Left, Right, Top, Bottom}) bar->setVisible(shown);
}

// Each bar keeps its thickness and is stretched along its side of the preview, so this suits a
// moved or resized preview.
void CropFrameOverlay::LayAroundPreview() {
    const QRect preview = Preview->geometry();
    Left->setGeometry(preview.left(), preview.top(), Left->width(), preview.height());
    Right->setGeometry(preview.left() + preview.width() - Right->width(), preview.top(), Right->width(),
                       preview.height());
    Top->setGeometry(preview.left(), preview.top(), preview.width(), Top->height());
    Bottom->setGeometry(preview.left(), preview.top() + preview.height() - Bottom->height(), preview.width(),
                        Bottom->height());
}

// No signal is emitted, unlike Place.
void CropFrameOverlay::Reset() { SetMargins(ResetMargins()); }

// Vertical positions gain the preview's top edge; the bottom bar reaches the
// host's bottom edge.
void CropFrameOverlay::Place(const CropFramePlacement& p) {
    const QRect preview = Preview->geometry();
    // The top and left bars keep their position and only take the placement's thickness.
    Top->setGeometry(Top->x(), Top->y(), Top->width(), p.PanelTopHeight);
    // PanelBottomTop is in preview pixels.
    const int bottomTop = p.PanelBottomTop + preview.top();
    Bottom->setGeometry(Bottom->x(), bottomTop, Bottom->width(), Host->height() - bottomTop);
    Left->setGeometry(Left->x(), Left->y(), p.PanelLeftWidth, Left->height());
    // PanelRightLeft is measured from the preview's left edge, and the width takes the bar to the
    // preview's right edge. Example: 560 in a 600-wide preview leaves a bar 40 wide.
    Right->setGeometry(preview.left() + p.PanelRightLeft, Right->y(), preview.width() - p.PanelRightLeft,
                       Right->height());
    ShowRatio();
    // Emitted only here, so listeners can tell a render's placement from a drag or a SetMargins
    // call.
    emit FramePlaced();
}

// Each bar is laid from its own preview edge at the given thickness. Neither the 8-pixel floor nor
// the 32-pixel opening is applied here.
void CropFrameOverlay::SetMargins(const CropMargins& m) {
    const QRect preview = Preview->geometry();
    Left->setGeometry(preview.left(), preview.top(), m.PanelLeftWidth, preview.height());
    Right->setGeometry(preview.left() + preview.width() - m.PanelRightWidth, preview.top(), m.PanelRightWidth,
                       preview.height());
    Top->setGeometry(preview.left(), preview.top(), preview.width(), m.PanelTopHeight);
    Bottom->setGeometry(preview.left(), preview.top() + preview.height() - m.PanelBottomHeight, preview.width(),
                        m.PanelBottomHeight);
    ShowRatio();
}

CropMargins CropFrameOverlay::Margins() const {
    // The order is left, right, top, bottom, the same order SetMargins reads, so the two
    // round-trip.
    return {Left->width(), Right->width(), Top->height(), Bottom->height()};
}

CropMargins CropFrameOverlay::ResetMargins() const {
    return {kBarThickness, kBarThickness, kBarThickness, kBarThickness};
}

CropMargins CropFrameOverlay::MarginsOpeningOn(const QRect& opening) const {
    const QRect preview = Preview->geometry();
    // The opening is clipped to the preview's own rectangle first. Example: a preview 600 by 400
    // and an opening at 100,50 sized 300 by 200 give margins 100, 200, 50 and 150.
    const QRect inside = opening.intersected(QRect(QPoint(0, 0), preview.size()));
    return {inside.left(), preview.width() - inside.left() - inside.width(), inside.top(),
            preview.height() - inside.top() - inside.height()};
}

CropOpening CropFrameOverlay::Opening() const {
    CropOpening opening;
    opening.PanelLeftWidth = Left->width();
    opening.PanelRightWidth = Right->width();
    opening.PanelTopHeight = Top->height();
    // Turned from host pixels into the preview's by subtracting the preview's top.
    opening.PanelBottomTop = Bottom->y() - Preview->y();
    // The bars' own span: during a resize the preview is already larger while
    // the bars still show the frame as it was laid.
    opening.ControlWidth = Top->width();
    return opening;
}

void CropFrameOverlay::ShowRatio() {
    // This is the gap between the bars' facing edges. Example: a left bar at 10 that is 40 wide
    // and a right bar at 450 give 400.
    const int openingWidth = Right->x() - Left->x() - Left->width();
    const int openingHeight = Bottom->y() - Top->y() - Top->height();
    // ChosenRatios is called on every change, so the choices in force at that moment count.
    const FrameRatioLook look = LookForOpening(openingWidth, openingHeight, ChosenRatios());
    if (RatioLabel) {
        RatioLabel->setText(look.Label);
        // A negative grey changes only the text and leaves the label's colour as it was.
        if (look.LabelGrey >= 0) {
            QPalette palette = RatioLabel->palette();
            palette.setColor(QPalette::WindowText, QColor(look.LabelGrey, look.LabelGrey, look.LabelGrey));
            RatioLabel->setPalette(palette);
        }
    }
    // The size text is refreshed only when both the label and its describer were given.
    if (SizeLabel && DescribeSize) SizeLabel->setText(DescribeSize());
    const QColor bars(look.BarGrey, look.BarGrey, look.BarGrey);
    for (QFrame* bar : {Left, Right, Top, Bottom}) PaintBar(bar, bars);
}

}  // namespace kelvaro
