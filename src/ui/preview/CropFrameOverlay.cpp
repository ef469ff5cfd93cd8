#include "ui/preview/CropFrameOverlay.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "ui/preview/CropBar.h"

namespace kelvaro {

namespace {

constexpr int kBarThickness = 8;
constexpr int kSmallestOpening = 32;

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

void PaintBar(QFrame* bar, const QColor& colour) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colour);
    bar->setPalette(palette);
}

}  // namespace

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
        bar->raise();
        bar->installEventFilter(this);
    }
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
        Pressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease: Dragging = false; return true;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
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
        if (dragging) KeepWhatTheBarsShow();
        // Moving the whole frame keeps its size, and so its ratio.
        if (watched != Preview) ShowRatio();
        if (dragging) emit FrameDragged();
        return true;
    }
    case QEvent::Resize:
        if (watched == Preview) LayBars();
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

void CropFrameOverlay::DragLeftBar(int x) {
    if (Dragging) {
        const int rightLeft = Right->x() - Preview->x();
        int width = std::max(Left->width() + x - DragX, kBarThickness);
        width = std::min(width, rightLeft - kSmallestOpening);
        Left->resize(width, Left->height());
        DragX = x;
    }
}

// The bar moves with the mouse, so x stays near where the button went down and
// DragX keeps that value; the bar's right edge stays put.
void CropFrameOverlay::DragRightBar(int x) {
    if (Dragging) {
        const int oldLeft = Right->x() - Preview->x();
        int left = std::min(oldLeft + x - DragX, Preview->width() - kBarThickness);
        left = std::max(left, Left->width() + kSmallestOpening);
        Right->setGeometry(Preview->x() + left, Right->y(), Right->width() + oldLeft - left, Right->height());
    }
}

void CropFrameOverlay::DragTopBar(int y) {
    if (Dragging) {
        int height = std::min(Top->height() + y - DragY, Bottom->y() - kSmallestOpening - Top->y());
        height = std::max(height, kBarThickness);
        Top->resize(Top->width(), height);
        DragY = y;
    }
}

void CropFrameOverlay::DragBottomBar(int y) {
    if (Dragging) {
        const int oldTop = Bottom->y();
        int top = std::min(oldTop + y - DragY, Preview->y() + Preview->height() - kBarThickness);
        top = std::max(top, Top->y() + Top->height() + kSmallestOpening);
        Bottom->setGeometry(Bottom->x(), top, Bottom->width(), Bottom->height() + oldTop - top);
    }
}

// The opening keeps its size and stops at a side once that side's bar is
// 8 pixels thick, while the mouse goes on.
void CropFrameOverlay::DragFrame(QPoint at) {
    if (Dragging) {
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
    DragX = at.x();
    DragY = at.y();
}

std::vector<QWidget*> CropFrameOverlay::Bars() const { return {Left, Right, Top, Bottom}; }

void CropFrameOverlay::ShowBars(bool shown) {
    for (QFrame* bar : {Left, Right, Top, Bottom}) bar->setVisible(shown);
}

void CropFrameOverlay::FollowPicture(const QRect& picture) {
    if (picture == Picture) return;
    Picture = picture;
    LayBars();
}

void CropFrameOverlay::LayAroundPreview() { LayBars(); }

void CropFrameOverlay::SetPart(const FrameFractions& part) {
    Kept.Left = std::clamp(part.Left, 0.0, 1.0);
    Kept.Right = std::clamp(part.Right, Kept.Left, 1.0);
    Kept.Top = std::clamp(part.Top, 0.0, 1.0);
    Kept.Bottom = std::clamp(part.Bottom, Kept.Top, 1.0);
    LayBars();
}

void CropFrameOverlay::Reset() { SetPart(FrameFractions{}); }

QRect CropFrameOverlay::Reference() const { return Picture.isEmpty() ? QRect(QPoint(0, 0), Preview->size()) : Picture; }

QRect CropFrameOverlay::Opening() const {
    const int left = Left->width(), top = Top->height();
    return QRect(left, top, Right->x() - Preview->x() - left, Bottom->y() - Preview->y() - top);
}

namespace {

// Keeps lo and hi at least a bar's thickness inside 0..size and at least kSmallestOpening apart, about
// their middle when they come too near (a frame laid over a picture shown small).
void KeepOpenable(int& lo, int& hi, int size) {
    lo = std::max(lo, kBarThickness);
    hi = std::min(hi, size - kBarThickness);
    if (hi - lo >= kSmallestOpening) return;
    lo = std::max(kBarThickness, (lo + hi) / 2 - kSmallestOpening / 2);
    hi = std::min(size - kBarThickness, lo + kSmallestOpening);
    lo = std::max(kBarThickness, hi - kSmallestOpening);
}

int At(int from, double fraction, int size) { return from + static_cast<int>(std::lround(fraction * size)); }

}  // namespace

// A side that keeps the picture's edge lies on that edge, or 8 pixels in from the
// preview's when the picture reaches nearer to it.
void CropFrameOverlay::LayBars() {
    const QRect preview = Preview->geometry();
    const QRect picture = Reference();
    int left = At(picture.left(), Kept.Left, picture.width());
    int right = At(picture.left(), Kept.Right, picture.width());
    int top = At(picture.top(), Kept.Top, picture.height());
    int bottom = At(picture.top(), Kept.Bottom, picture.height());
    KeepOpenable(left, right, preview.width());
    KeepOpenable(top, bottom, preview.height());
    Left->setGeometry(preview.left(), preview.top(), left, preview.height());
    Right->setGeometry(preview.left() + right, preview.top(), preview.width() - right, preview.height());
    Top->setGeometry(preview.left(), preview.top(), preview.width(), top);
    Bottom->setGeometry(preview.left(), preview.top() + bottom, preview.width(), preview.height() - bottom);
    ShowRatio();
}

// Bars moved into the room around the picture, or as far out as a bar goes, keep
// the picture's whole side: the inverse of LayBars.
void CropFrameOverlay::KeepWhatTheBarsShow() {
    const QRect picture = Reference();
    const QRect opening = Opening();
    const auto fraction = [](int at, int from, int size) { return std::clamp(double(at - from) / size, 0.0, 1.0); };
    Kept.Left = Left->width() <= kBarThickness ? 0.0 : fraction(opening.left(), picture.left(), picture.width());
    Kept.Right = Right->width() <= kBarThickness
                     ? 1.0
                     : std::max(Kept.Left, fraction(opening.left() + opening.width(), picture.left(), picture.width()));
    Kept.Top = Top->height() <= kBarThickness ? 0.0 : fraction(opening.top(), picture.top(), picture.height());
    Kept.Bottom = Bottom->height() <= kBarThickness
                      ? 1.0
                      : std::max(Kept.Top, fraction(opening.top() + opening.height(), picture.top(), picture.height()));
}

void CropFrameOverlay::ShowRatio() {
    const int openingWidth = Right->x() - Left->x() - Left->width();
    const int openingHeight = Bottom->y() - Top->y() - Top->height();
    const FrameRatioLook look = LookForOpening(openingWidth, openingHeight, ChosenRatios());
    if (RatioLabel) {
        RatioLabel->setText(look.Label);
        if (look.LabelGrey >= 0) {
            QPalette palette = RatioLabel->palette();
            palette.setColor(QPalette::WindowText, QColor(look.LabelGrey, look.LabelGrey, look.LabelGrey));
            RatioLabel->setPalette(palette);
        }
    }
    if (SizeLabel && DescribeSize) SizeLabel->setText(DescribeSize());
    const QColor bars(look.BarGrey, look.BarGrey, look.BarGrey);
    for (QFrame* bar : {Left, Right, Top, Bottom}) PaintBar(bar, bars);
}

}  // namespace kelvaro
