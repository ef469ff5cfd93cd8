/*
 * Keeps the fitted picture, grid, zoomed picture, split handle and label source as plain state,
 * and repaints the whole view from them in one Paint routine shared by the screen and by Painted.
 * A press picks a grip by position and stores it in Held. Later moves and the release are routed
 * by Held, not by where the pointer is, so a drag keeps its target even off the handle. The crop
 * frame overlay paints through this view and asks for a repaint by signal.
 */
#include "ui/preview/PreviewView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <utility>

#include "ui/preview/CropFrameOverlay.h"

namespace kelvaro {

PreviewView::PreviewView(QWidget* parent) : QWidget(parent), CropFrame(new CropFrameOverlay(this)) {
    setObjectName(QStringLiteral("PreviewArea"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The pointer shows what a press would take hold of.
    setMouseTracking(true);
    // The overlay's changes repaint the whole view, since its bars are painted here.
    connect(CropFrame, &CropFrameOverlay::Changed, this, [this] { update(); });
}

void PreviewView::SetBackground(const QColor& colour) {
    Background = colour;
    update();
}

void PreviewView::ShowPicture(const QImage& picture, const QRect& where) {
    Picture = picture;
    Where = where;
    update();
}

void PreviewView::ShowNoPicture() {
    Picture = QImage();
    update();
}

void PreviewView::ShowGrid(std::vector<int> columns, std::vector<int> rows) {
    GridColumns = std::move(columns);
    GridRows = std::move(rows);
    update();
}

void PreviewView::ShowZoomed(QImage picture) {
    ZoomPicture = std::move(picture);
    ZoomedIn = true;
    CropFrame->ShowBars(false);
    update();
}

void PreviewView::ShowFitted() {
    ZoomPicture = QImage();
    ZoomedIn = false;
    // Only a picture grip is dropped: with no zoomed picture there is nothing to pan, while a
    // split-line drag carries on.
    Held = Held == Grip::Picture ? Grip::None : Held;
    CropFrame->ShowBars(true);
    update();
}

QRect PreviewView::ZoomedArea() const {
    const QSize shown = ZoomPicture.size();
    // Centred; a picture larger than the view gets a negative offset and is cut at both sides,
    // e.g. 1000 wide in 800 starts at -100.
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void PreviewView::ShowSplitLine(std::optional<QRect> handle) {
    if (handle == SplitHandle) return;
    SplitHandle = handle;
    update();
}

// Paints into a fresh image with the same routine as the screen, so the image matches what the
// view shows at its current size.
QImage PreviewView::Painted() const {
    QImage painted(size(), QImage::Format_RGB32);
    QPainter painter(&painted);
    Paint(painter);
    return painted;
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

// Bottom to top: the picture (or the zoomed one), the grid, the frame's bars, the line.
void PreviewView::Paint(QPainter& painter) const {
    painter.fillRect(rect(), Background);
    if (ZoomedIn) {
        painter.drawImage(ZoomedArea().topLeft(), ZoomPicture);
    } else {
        if (!Picture.isNull()) {
            // Only a quick pass or a tall picture is scaled; smoothing keeps either from looking blocky.
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(Where, Picture);
            painter.restore();
        }
        painter.setPen(QPen(Qt::black, 0));
        for (int x : GridColumns) painter.drawLine(x, 0, x, height());
        for (int y : GridRows) painter.drawLine(0, y, width(), y);
        if (CropFrame->BarsShown()) CropFrame->Paint(painter);
    }
    if (SplitHandle) painter.fillRect(*SplitHandle, Qt::white);
    PaintLabels(painter);
}

void PreviewView::LabelWith(std::function<Labels()> labels) {
    CurrentLabels = std::move(labels);
    update();
}

// Small and half-transparent, so they name the view without hiding the picture's corners.
void PreviewView::PaintLabels(QPainter& painter) const {
    if (!CurrentLabels) return;
    // The labels are asked for at each paint, so their text follows state the window changes
    // without another call to LabelWith.
    const Labels labels = CurrentLabels();
    constexpr int kInset = 12;
    constexpr int kPadding = 3;
    const QFontMetrics metrics(font());
    const auto badge = [&](const QString& text, Qt::Alignment corner) {
        if (text.isEmpty()) return;
        QRect box(0, 0, metrics.horizontalAdvance(text) + 2 * kPadding, metrics.height() + kPadding);
        const QRect inner = rect().adjusted(kInset, kInset, -kInset, -kInset);
        // E.g. in an 800 by 600 view the inner rectangle spans 12 to 787 by 12 to 587, so a bottom
        // badge 18 high starts at y 569.
        box.moveTop(corner & Qt::AlignBottom ? inner.bottom() - box.height() : inner.top());
        box.moveLeft(corner & Qt::AlignRight ? inner.right() - box.width() : inner.left());
        painter.fillRect(box, QColor(0, 0, 0, 120));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    badge(labels.Left, Qt::AlignTop | Qt::AlignLeft);
    badge(labels.Right, Qt::AlignTop | Qt::AlignRight);
    badge(labels.Zoom, Qt::AlignBottom | Qt::AlignRight);
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CropFrame->LayAroundPreview();
}

PreviewView::Grip PreviewView::GripAt(QPoint at) const {
    // The split handle takes precedence; any other point goes to the picture when zoomed in and to
    // the crop frame otherwise.
    if (SplitHandle && SplitHandle->contains(at)) return Grip::SplitLine;
    return ZoomedIn ? Grip::Picture : Grip::Frame;
}

void PreviewView::ShowPointerFor(QPoint at) {
    switch (GripAt(at)) {
    case Grip::SplitLine: setCursor(Qt::SplitHCursor); return;
    case Grip::Picture: setCursor(Held == Grip::Picture ? Qt::ClosedHandCursor : Qt::OpenHandCursor); return;
    case Grip::Frame: break;
    case Grip::None: break;
    }
    // For the frame grip the pointer depends on which bar, if any, lies under it.
    const std::optional<CropBarSide> bar = CropFrame->BarAt(at);
    if (!bar) {
        unsetCursor();
    } else {
        const bool sideways = *bar == CropBarSide::Left || *bar == CropBarSide::Right;
        setCursor(sideways ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }
}

QString PreviewView::HintAt(QPoint at) const {
    switch (GripAt(at)) {
    case Grip::SplitLine: return QStringLiteral("Before on the left, After on the right: drag to move the line");
    case Grip::Picture: return QStringLiteral("Drag to pan; the wheel zooms; 0 returns to the whole picture");
    case Grip::Frame:
        if (CropFrame->BarAt(at)) return QStringLiteral("Drag to move this edge of the crop frame");
        break;
    case Grip::None: break;
    }
    return QString();
}

bool PreviewView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = HintAt(help->pos());
        if (hint.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), hint, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// A double click reaches here as a second press, as the frame expects of a quick pair.
void PreviewView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Grip grip = GripAt(at);
    switch (grip) {
    case Grip::SplitLine: Held = grip; break;
    case Grip::Picture:
        // Only the left button pans; other buttons leave Held as it was and the pointer unchanged.
        if (event->button() != Qt::LeftButton) return;
        Held = grip;
        PanFrom = at;
        break;
    case Grip::Frame:
        Held = grip;
        // Any button reaches the frame's Press, not only the left one.
        CropFrame->Press(at);
        break;
    case Grip::None: break;
    }
    ShowPointerFor(at);
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    switch (Held) {
    case Grip::SplitLine:
        // Emits only while the left button is down, even if the split grip was taken with another
        // button.
        if (event->buttons() & Qt::LeftButton) emit SplitDraggedTo(at.x());
        return;
    case Grip::Picture: {
        // Deltas are incremental: a move from (100,100) to (103,98) emits (3,-2), and the next
        // move is measured from (103,98).
        const QPoint by = at - PanFrom;
        PanFrom = at;
        if (!by.isNull()) emit Panned(by);
        return;
    }
    case Grip::Frame: CropFrame->Move(at); return;
    // With nothing held this is a hover, reported because mouse tracking is on.
    case Grip::None: ShowPointerFor(at); return;
    }
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    // The frame is released before Held is cleared, and only if it was the frame that was held.
    if (Held == Grip::Frame) CropFrame->Release();
    Held = Grip::None;
    ShowPointerFor(event->position().toPoint());
}

void PreviewView::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units: a delta of 60 gives 0 and emits nothing, and remainders are not
    // carried over.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) emit WheelTurned(notches, event->position().toPoint());
    event->accept();
}

}  // namespace kelvaro
