// Zoom to 100 % and pan: the part of the result around a point, rendered from
// the full-size photo by the same pass as the save (off the window's thread; a
// pan or a change asks again and the older render stops), so what the 1:1 view
// shows is what the save writes there (in the screen's colours, as a viewer that
// reads the saved profile shows it). "Before" shows the photo itself. The crop
// frame steps aside while zoomed and is as it was once the view fits again.
//
// "Before | After": a line over one picture keeps both halves at the same place
// and zoom, so a straight edge can be followed across the split, which two
// pictures side by side at half the size would not allow.

#include "ui/window/ZoomAndSplit.h"

#include <QAbstractButton>
#include <QCursor>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/RegionRender.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/BackgroundRender.h"
#include "ui/window/PhotoDocument.h"

namespace kelvaro {

namespace {

constexpr std::array<int, 4> kZoomSteps = {0, 50, 100, 200};
constexpr int kSplitHandleWidth = 5;  // centred on the split

// The photo's pixels of a region, for "Before", in the screen's colours: 8-bit
// blue-green-red, or the high bytes of 16-bit red-green-blue.
QImage PhotoRegion(const PhotoDocument& photo, const CropRect& r) {
    const ImageBuffer pixels = photo.Pixels();
    const bool sixteen = pixels.BytesPerPixel == kBytesPerPixel16;
    QImage region(r.Right - r.Left, r.Bottom - r.Top, sixteen ? QImage::Format_RGB888 : QImage::Format_BGR888);
    for (int y = 0; y < region.height(); ++y) {
        const std::uint8_t* from = pixels.Pixel(r.Left, r.Top + y);
        std::uint8_t* to = region.scanLine(y);
        if (!sixteen) {
            std::copy(from, from + region.width() * 3, to);
            continue;
        }
        for (int i = 0; i < region.width() * 3; ++i) to[i] = from[2 * i + 1];
    }
    photo.Colours.Apply(region);
    return region;
}

}  // namespace

ZoomAndSplit::ZoomAndSplit(QWidget& window, PreviewView& view, const PhotoDocument& photo, PreparedLensCache& lenses,
                           Buttons buttons, std::function<Corrections()> values,
                           std::function<std::optional<QRect>()> fittedAfter)
    : QObject(&window),
      View(view),
      Photo(photo),
      Lenses(lenses),
      Controls(buttons),
      Values(std::move(values)),
      FittedAfter(std::move(fittedAfter)),
      ZoomRender(new BackgroundRender(this)) {
    setObjectName(QStringLiteral("ZoomAndSplit"));
    connect(Controls.Zoom, &QAbstractButton::clicked, this, [this] { SetZoom(Percent == 100 ? 0 : 100); });
    connect(new QShortcut(QKeySequence(Qt::Key_1), &window), &QShortcut::activated, this, [this] {
        const QPoint mouse = View.mapFromGlobal(QCursor::pos());
        SetZoom(Percent == 100 ? 0 : 100, View.rect().contains(mouse) ? std::optional<QPoint>(mouse) : std::nullopt);
    });
    connect(new QShortcut(QKeySequence(Qt::Key_0), &window), &QShortcut::activated, this, [this] { SetZoom(0); });
    connect(&View, &PreviewView::Panned, this, [this](QPoint by) {
        Centre -= QPointF(by) * 100.0 / Percent;
        RenderZoomView();
    });
    connect(&View, &PreviewView::WheelTurned, this, [this](int notches, QPoint at) { StepZoom(notches, at); });
    connect(&Photo, &PhotoDocument::PhotoChanged, this, [this] { SetZoom(0); });

    connect(Controls.Split, &QAbstractButton::clicked, this, [this](bool on) { SetSplitView(on); });
    connect(new QShortcut(QKeySequence(Qt::Key_S), &window), &QShortcut::activated, this,
            [this] { SetSplitView(!SplitShown); });
    connect(&View, &PreviewView::SplitDraggedTo, this, [this](int x) {
        const QRect area = ShownPictureArea();
        if (area.width() <= 0) return;
        SplitFraction = std::clamp(static_cast<double>(x - area.left()) / area.width(), 0.0, 1.0);
        RedrawSplit();
    });
    // "Before" shows the photo alone: the line has nothing to split.
    connect(Controls.Before, &QAbstractButton::toggled, this, [this] { PlaceSplitLine(); });
}

void ZoomAndSplit::StepZoom(int notches, QPoint at) {
    const auto now = std::find(kZoomSteps.begin(), kZoomSteps.end(), Percent);
    const int index =
        std::clamp(static_cast<int>(now - kZoomSteps.begin()) + notches, 0, static_cast<int>(kZoomSteps.size()) - 1);
    SetZoom(kZoomSteps[index], at);
}

void ZoomAndSplit::SetZoom(int percent, std::optional<QPoint> at) {
    if (!Photo.Loaded()) percent = 0;
    const int width = Photo.Loaded() ? Photo.Width() : 0;
    const int height = Photo.Loaded() ? Photo.Height() : 0;
    if (percent > 0 && Percent == 0) {
        // From the fitted preview: the point under the mouse, in the result's pixels.
        const PixelRect shown = Photo.DisplayRect;
        const QPoint point = at.value_or(View.rect().center());
        const double sx = static_cast<double>(width) / std::max(1, shown.Right - shown.Left);
        const double sy = static_cast<double>(height) / std::max(1, shown.Bottom - shown.Top);
        Centre = QPointF(std::clamp((point.x() - shown.Left) * sx, 0.0, double(width)),
                         std::clamp((point.y() - shown.Top) * sy, 0.0, double(height)));
    } else if (percent > 0 && at) {
        // Between zooms the point under the mouse stays where it is.
        const QPointF offset = QPointF(*at) - QPointF(View.width() / 2.0, View.height() / 2.0);
        const QPointF point = Centre + offset * 100.0 / Percent;
        Centre = point - offset * 100.0 / percent;
    }
    Percent = percent;
    Controls.Zoom->setChecked(percent == 100);
    if (percent == 0) {
        ZoomRender->Stop();
        View.ShowFitted();
        PlaceSplitLine();
        return;
    }
    if (!View.Zoomed()) View.ShowZoomed(QImage());
    RenderZoomView();
}

CropRect ZoomAndSplit::ZoomRegion() const {
    if (Percent == 0 || !Photo.Loaded()) return {};
    const int width = Photo.Width();
    const int height = Photo.Height();
    const int regionWidth = std::min(width, static_cast<int>(std::ceil(View.width() * 100.0 / Percent)));
    const int regionHeight = std::min(height, static_cast<int>(std::ceil(View.height() * 100.0 / Percent)));
    const int left = std::clamp(static_cast<int>(std::lround(Centre.x() - regionWidth / 2.0)), 0, width - regionWidth);
    const int top =
        std::clamp(static_cast<int>(std::lround(Centre.y() - regionHeight / 2.0)), 0, height - regionHeight);
    return {left, top, left + regionWidth, top + regionHeight};
}

void ZoomAndSplit::FollowRefresh() {
    if (Percent > 0) QTimer::singleShot(0, this, [this] { RenderZoomView(); });
}

void ZoomAndSplit::RenderZoomView() {
    if (Percent == 0 || !Photo.Loaded()) return;
    // The centre kept within reach of the picture's edges, so a pan past them stops there.
    const CropRect region = ZoomRegion();
    Centre = QPointF((region.Left + region.Right) / 2.0, (region.Top + region.Bottom) / 2.0);
    if (Controls.Before->isChecked()) {
        ZoomRender->Stop();
        ShowZoomPicture(PhotoRegion(Photo, region), region);
        return;
    }
    ZoomRender->Start([this, photo = Photo.Pixels(), colours = Photo.Colours, values = Values(), region](
                          std::stop_token stop, const BackgroundRender::Deliver& deliver) {
        QImage picture(region.Right - region.Left, region.Bottom - region.Top, QImage::Format_BGR888);
        if (picture.isNull()) throw std::bad_alloc();
        const ImageBuffer target{picture.bits(), picture.width(), picture.height(), 3,
                                 static_cast<int>(picture.bytesPerLine())};
        RenderControl control;
        control.Stop = stop;
        const std::shared_ptr<const PreparedLens> lens = Lenses.For(values, photo.Width, photo.Height);
        if (!RenderRegion(*lens, values, photo, region, target, control)) return;
        colours.Apply(picture);  // rendered from the photo itself, in its own colours
        deliver(
            [this, picture = std::move(picture), region]() mutable { ShowZoomPicture(std::move(picture), region); });
    });
}

void ZoomAndSplit::ShowZoomPicture(QImage picture, const CropRect& region) {
    if (Percent == 0 || !Photo.Loaded()) return;
    if (SplitShown && !Controls.Before->isChecked()) picture = WithBeforeOnTheLeft(picture, PhotoRegion(Photo, region));
    if (Percent != 100) {
        const QSize shown(picture.width() * Percent / 100, picture.height() * Percent / 100);
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio,
                                 Percent > 100 ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    ShownRegion = region;
    View.ShowZoomed(std::move(picture));
    PlaceSplitLine();
}

const QImage& ZoomAndSplit::ZoomPicture() const { return View.ZoomedPicture(); }

void ZoomAndSplit::SetSplitView(bool shown) {
    SplitShown = shown && Photo.Loaded();
    Controls.Split->setChecked(SplitShown);
    if (SplitShown && Controls.Before->isChecked()) {
        Controls.After->click();  // renders "After", which draws the split
        return;
    }
    RedrawSplit();
}

void ZoomAndSplit::RedrawSplit() {
    if (Percent > 0)
        RenderZoomView();
    else
        emit FittedSplitMoved();  // one drawing per move of the line
    PlaceSplitLine();
}

QImage ZoomAndSplit::WithBeforeOnTheLeft(const QImage& after, const QImage& before) const {
    QImage both = after.convertToFormat(QImage::Format_RGB32);
    const int split = static_cast<int>(SplitFraction * both.width());
    QPainter painter(&both);
    painter.drawImage(QRect(0, 0, split, both.height()), before, QRect(0, 0, split, before.height()));
    return both;
}

QRect ZoomAndSplit::ShownPictureArea() const {
    if (Percent > 0) return View.ZoomedArea();
    return FittedAfter().value_or(QRect());
}

void ZoomAndSplit::PlaceSplitLine() {
    if (!SplitShown || !Photo.Loaded() || !FittedAfter()) {
        View.ShowSplitLine(std::nullopt);
        return;
    }
    const QRect area = ShownPictureArea();
    View.ShowSplitLine(QRect(area.left() + static_cast<int>(SplitFraction * area.width()) - kSplitHandleWidth / 2,
                             area.top(), kSplitHandleWidth, area.height()));
}

}  // namespace kelvaro
