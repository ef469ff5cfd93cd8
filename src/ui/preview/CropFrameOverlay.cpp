#include "ui/preview/CropFrameOverlay.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kelvaro {

namespace {

constexpr int kBarThickness = 8;
constexpr int kSmallestOpening = 32;
constexpr int kBarAlpha = 150;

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

CropFrameOverlay::CropFrameOverlay(QWidget* view)
    : QObject(view), View(view), ChosenRatios([] { return RatioChoices{true, true, true, false, false, false}; }) {
    setObjectName(QStringLiteral("CropFrame"));
}

void CropFrameOverlay::ShowRatioIn(QLabel* label) { RatioLabel = label; }

void CropFrameOverlay::ShowSizeIn(QLabel* label, std::function<QString()> describe) {
    SizeLabel = label;
    DescribeSize = std::move(describe);
}

void CropFrameOverlay::ChooseRatiosWith(std::function<RatioChoices()> chosen) { ChosenRatios = std::move(chosen); }

QRect CropFrameOverlay::Bar(CropBarSide side) const {
    const int width = View->width();
    const int height = View->height();
    switch (side) {
    case CropBarSide::Left: return QRect(0, 0, LeftEdge, height);
    case CropBarSide::Right: return QRect(RightEdge, 0, width - RightEdge, height);
    case CropBarSide::Top: return QRect(0, 0, width, TopEdge);
    case CropBarSide::Bottom: return QRect(0, BottomEdge, width, height - BottomEdge);
    }
    return {};
}

// The bars overlap at the corners; the later ones lie over the earlier.
std::optional<CropBarSide> CropFrameOverlay::BarAt(QPoint at) const {
    if (!Shown) return std::nullopt;
    for (CropBarSide side : {CropBarSide::Bottom, CropBarSide::Top, CropBarSide::Right, CropBarSide::Left})
        if (Bar(side).contains(at)) return side;
    return std::nullopt;
}

// Each bar half-transparent in its ratio colour, with a light line along the side that
// faces the opening: the frame's edge stays visible whatever the colour, even black.
void CropFrameOverlay::Paint(QPainter& painter) const {
    QColor fill = Colour;
    fill.setAlpha(kBarAlpha);
    for (CropBarSide side : {CropBarSide::Left, CropBarSide::Right, CropBarSide::Top, CropBarSide::Bottom}) {
        const QRect r = Bar(side);
        if (r.isEmpty()) continue;
        painter.fillRect(r, fill);
        QLine edge;
        switch (side) {
        case CropBarSide::Left: edge = QLine(r.topRight(), r.bottomRight()); break;
        case CropBarSide::Right: edge = QLine(r.topLeft(), r.bottomLeft()); break;
        case CropBarSide::Top: edge = QLine(r.bottomLeft(), r.bottomRight()); break;
        case CropBarSide::Bottom: edge = QLine(r.topLeft(), r.topRight()); break;
        }
        painter.setPen(QColor(255, 255, 255, 220));
        painter.drawLine(edge);
    }
    if (!ShowsThirds()) return;
    const QRect opening = Opening();
    painter.setPen(QColor(255, 255, 255, 150));
    for (int third : {1, 2}) {
        const int x = opening.left() + opening.width() * third / 3;
        const int y = opening.top() + opening.height() * third / 3;
        painter.drawLine(x, opening.top(), x, opening.bottom());
        painter.drawLine(opening.left(), y, opening.right(), y);
    }
}

void CropFrameOverlay::Release() {
    if (!Dragging) return;
    Dragging = false;
    emit Changed();  // the thirds go
}

void CropFrameOverlay::KeepRatioWhileDragging(std::optional<double> widthOverHeight) {
    FixedRatio = widthOverHeight;
    if (FixedRatio && *FixedRatio <= 0) FixedRatio.reset();
}

void CropFrameOverlay::HoldRatio(std::optional<double> widthOverHeight) {
    KeepRatioWhileDragging(widthOverHeight);
    if (!FixedRatio) return;
    FitRatioInOpening();
    KeepWhatTheBarsShow();
    ShowRatio();
    emit Changed();
    emit FrameDragged();
}

void CropFrameOverlay::FitRatioInOpening() {
    const QRect opening = Opening();
    int width = opening.width();
    int height = static_cast<int>(std::lround(width / *FixedRatio));
    if (height > opening.height()) {
        height = opening.height();
        width = static_cast<int>(std::lround(height * *FixedRatio));
    }
    width = std::max(width, kSmallestOpening);
    height = std::max(height, kSmallestOpening);
    LeftEdge = opening.left() + (opening.width() - width) / 2;
    RightEdge = LeftEdge + width;
    TopEdge = opening.top() + (opening.height() - height) / 2;
    BottomEdge = TopEdge + height;
}

// The dragged side decides the size; the sides across follow about their centre, and
// when the view has no room for them the dragged side gives way.
void CropFrameOverlay::KeepRatio(CropBarSide moved) {
    const double ratio = *FixedRatio;
    const bool across = moved == CropBarSide::Left || moved == CropBarSide::Right;
    const int room = (across ? View->height() : View->width()) - 2 * kBarThickness;
    int along = across ? RightEdge - LeftEdge : BottomEdge - TopEdge;
    int other = static_cast<int>(std::lround(across ? along / ratio : along * ratio));
    if (other > room || other < kSmallestOpening) {
        other = std::clamp(other, kSmallestOpening, room);
        along = static_cast<int>(std::lround(across ? other * ratio : other / ratio));
        if (moved == CropBarSide::Left) LeftEdge = std::max(RightEdge - along, kBarThickness);
        if (moved == CropBarSide::Right) RightEdge = std::min(LeftEdge + along, View->width() - kBarThickness);
        if (moved == CropBarSide::Top) TopEdge = std::max(BottomEdge - along, kBarThickness);
        if (moved == CropBarSide::Bottom) BottomEdge = std::min(TopEdge + along, View->height() - kBarThickness);
    }
    int& first = across ? TopEdge : LeftEdge;
    int& second = across ? BottomEdge : RightEdge;
    const int end = across ? View->height() : View->width();
    const int centre = (first + second) / 2;
    first = std::clamp(centre - other / 2, kBarThickness, end - kBarThickness - other);
    second = first + other;
}

// A bar's drag follows the point of the bar that was pressed; the frame's, each step
// of the mouse.
void CropFrameOverlay::Press(QPoint at) {
    Held = BarAt(at);
    DragX = at.x();
    DragY = at.y();
    if (Held == CropBarSide::Right) DragX = at.x() - RightEdge;
    if (Held == CropBarSide::Bottom) DragY = at.y() - BottomEdge;
    Dragging = true;
}

void CropFrameOverlay::Move(QPoint at) {
    const bool dragging = Dragging;
    if (!Held) {
        DragFrame(at);
    } else {
        switch (*Held) {
        case CropBarSide::Left: DragLeftBar(at.x()); break;
        case CropBarSide::Right: DragRightBar(at.x()); break;
        case CropBarSide::Top: DragTopBar(at.y()); break;
        case CropBarSide::Bottom: DragBottomBar(at.y()); break;
        }
    }
    if (dragging && Held && FixedRatio) KeepRatio(*Held);
    if (dragging) KeepWhatTheBarsShow();
    // Moving the whole frame keeps its size, and so its ratio.
    if (Held) ShowRatio();
    emit Changed();
    if (dragging) emit FrameDragged();
}

void CropFrameOverlay::DragLeftBar(int x) {
    if (!Dragging) return;
    LeftEdge = std::min(std::max(LeftEdge + x - DragX, kBarThickness), RightEdge - kSmallestOpening);
    DragX = x;
}

// The right bar's right edge stays on the view's; DragX is where on the bar it was pressed.
void CropFrameOverlay::DragRightBar(int x) {
    if (!Dragging) return;
    const int left = std::min(x - DragX, View->width() - kBarThickness);
    RightEdge = std::max(left, LeftEdge + kSmallestOpening);
}

void CropFrameOverlay::DragTopBar(int y) {
    if (!Dragging) return;
    TopEdge = std::max(std::min(TopEdge + y - DragY, BottomEdge - kSmallestOpening), kBarThickness);
    DragY = y;
}

void CropFrameOverlay::DragBottomBar(int y) {
    if (!Dragging) return;
    const int top = std::min(y - DragY, View->height() - kBarThickness);
    BottomEdge = std::max(top, TopEdge + kSmallestOpening);
}

// The opening keeps its size and stops at a side once that side's bar is
// 8 pixels thick, while the mouse goes on.
void CropFrameOverlay::DragFrame(QPoint at) {
    if (Dragging) {
        const int width = View->width();
        const int height = View->height();
        if (at.x() < DragX) {
            const int old = LeftEdge;
            const int d = std::max(old + at.x() - DragX, kBarThickness);
            RightEdge += d - old;
            LeftEdge = d;
        } else if (at.x() > DragX) {
            const int old = width - RightEdge;
            const int d = std::max(old - (at.x() - DragX), kBarThickness);
            RightEdge = width - d;
            LeftEdge += old - d;
        }
        if (at.y() < DragY) {
            const int old = TopEdge;
            const int d = std::max(old + at.y() - DragY, kBarThickness);
            BottomEdge += d - old;
            TopEdge = d;
        } else if (at.y() > DragY) {
            const int old = height - BottomEdge;
            const int d = std::max(old - (at.y() - DragY), kBarThickness);
            BottomEdge = height - d;
            TopEdge += old - d;
        }
    }
    DragX = at.x();
    DragY = at.y();
}

void CropFrameOverlay::ShowBars(bool shown) {
    Shown = shown;
    emit Changed();
}

void CropFrameOverlay::FollowPicture(const QRect& picture) {
    if (picture == Picture) return;
    Picture = picture;
    LayAroundPreview();
}

void CropFrameOverlay::SetPart(const FrameFractions& part) {
    Kept.Left = std::clamp(part.Left, 0.0, 1.0);
    Kept.Right = std::clamp(part.Right, Kept.Left, 1.0);
    Kept.Top = std::clamp(part.Top, 0.0, 1.0);
    Kept.Bottom = std::clamp(part.Bottom, Kept.Top, 1.0);
    LayAroundPreview();
}

void CropFrameOverlay::Reset() { SetPart(FrameFractions{}); }

QRect CropFrameOverlay::Reference() const { return Picture.isEmpty() ? QRect(QPoint(0, 0), View->size()) : Picture; }

QRect CropFrameOverlay::Opening() const { return QRect(LeftEdge, TopEdge, RightEdge - LeftEdge, BottomEdge - TopEdge); }

// A side that keeps the picture's edge lies on that edge, or 8 pixels in from the
// view's when the picture reaches nearer to it.
void CropFrameOverlay::LayAroundPreview() {
    const QRect picture = Reference();
    int left = At(picture.left(), Kept.Left, picture.width());
    int right = At(picture.left(), Kept.Right, picture.width());
    int top = At(picture.top(), Kept.Top, picture.height());
    int bottom = At(picture.top(), Kept.Bottom, picture.height());
    KeepOpenable(left, right, View->width());
    KeepOpenable(top, bottom, View->height());
    LeftEdge = left;
    RightEdge = right;
    TopEdge = top;
    BottomEdge = bottom;
    ShowRatio();
    emit Changed();
}

// Bars moved into the room around the picture, or as far out as a bar goes, keep
// the picture's whole side: the inverse of LayAroundPreview.
void CropFrameOverlay::KeepWhatTheBarsShow() {
    const QRect picture = Reference();
    const QRect opening = Opening();
    const auto fraction = [](int at, int from, int size) { return std::clamp(double(at - from) / size, 0.0, 1.0); };
    Kept.Left = LeftEdge <= kBarThickness ? 0.0 : fraction(opening.left(), picture.left(), picture.width());
    Kept.Right = View->width() - RightEdge <= kBarThickness
                     ? 1.0
                     : std::max(Kept.Left, fraction(opening.left() + opening.width(), picture.left(), picture.width()));
    Kept.Top = TopEdge <= kBarThickness ? 0.0 : fraction(opening.top(), picture.top(), picture.height());
    Kept.Bottom = View->height() - BottomEdge <= kBarThickness
                      ? 1.0
                      : std::max(Kept.Top, fraction(opening.top() + opening.height(), picture.top(), picture.height()));
}

void CropFrameOverlay::ShowRatio() {
    const FrameRatioLook look = LookForOpening(RightEdge - LeftEdge, BottomEdge - TopEdge, ChosenRatios());
    if (RatioLabel) {
        RatioLabel->setText(look.Label);
        if (look.LabelGrey >= 0) {
            QPalette palette = RatioLabel->palette();
            palette.setColor(QPalette::WindowText, QColor(look.LabelGrey, look.LabelGrey, look.LabelGrey));
            RatioLabel->setPalette(palette);
        }
    }
    if (SizeLabel && DescribeSize) SizeLabel->setText(DescribeSize());
    Colour = QColor(look.BarGrey, look.BarGrey, look.BarGrey);
}

}  // namespace kelvaro
