// Zoom to 100 % and pan: the part of the result around a point, rendered from
// the full-size photo by the same pass as the save (off the window's thread; a
// pan or a change asks again and the older render stops), so what the 1:1 view
// shows is what the save writes there. "Before" shows the photo itself. The crop
// frame steps aside while zoomed and is as it was once the view fits again.

#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/RegionRender.h"
#include "ui/window/BackgroundRender.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"
#include "ui/preview/PreviewView.h"

namespace kelvaro {

namespace {

constexpr std::array<int, 4> kZoomSteps = {0, 50, 100, 200};

// The photo's own pixels of a region, for "Before": 8-bit blue-green-red, or the
// high bytes of 16-bit red-green-blue.
QImage PhotoRegion(const Bitmap& photo, const CropRect& r) {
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
    return region;
}

}  // namespace

void MainWindow::ConnectZoom() {
    connect(ZoomButton, &QToolButton::clicked, this, [this] { SetZoom(ZoomPercent == 100 ? 0 : 100); });
    connect(new QShortcut(QKeySequence(Qt::Key_1), this), &QShortcut::activated, this, [this] {
        const QPoint mouse = Preview->mapFromGlobal(QCursor::pos());
        SetZoom(ZoomPercent == 100 ? 0 : 100,
                Preview->rect().contains(mouse) ? std::optional<QPoint>(mouse) : std::nullopt);
    });
    connect(new QShortcut(QKeySequence(Qt::Key_0), this), &QShortcut::activated, this, [this] { SetZoom(0); });
    connect(Preview, &PreviewView::Panned, this, [this](QPoint by) {
        ZoomCentre -= QPointF(by) * 100.0 / ZoomPercent;
        RenderZoomView();
    });
    connect(Preview, &PreviewView::WheelTurned, this, [this](int notches, QPoint at) { StepZoom(notches, at); });
    // Any refresh may change the picture: the zoomed view follows it.
    connect(this, &MainWindow::RefreshRan, this, [this] {
        if (ZoomPercent > 0) QTimer::singleShot(0, this, [this] { RenderZoomView(); });
    });
    connect(CurrentPhoto, &PhotoDocument::PhotoChanged, this, [this] { SetZoom(0); });
}

void MainWindow::StepZoom(int notches, QPoint at) {
    const auto now = std::find(kZoomSteps.begin(), kZoomSteps.end(), ZoomPercent);
    const int index =
        std::clamp(static_cast<int>(now - kZoomSteps.begin()) + notches, 0, static_cast<int>(kZoomSteps.size()) - 1);
    SetZoom(kZoomSteps[index], at);
}

void MainWindow::SetZoom(int percent, std::optional<QPoint> at) {
    if (!PhotoLoaded()) percent = 0;
    const int width = PhotoLoaded() ? CurrentPhoto->Width() : 0;
    const int height = PhotoLoaded() ? CurrentPhoto->Height() : 0;
    if (percent > 0 && ZoomPercent == 0) {
        // From the fitted preview: the point under the mouse, in the result's pixels.
        const PixelRect shown = CurrentPhoto->DisplayRect;
        const QPoint point = at.value_or(Preview->rect().center());
        const double sx = static_cast<double>(width) / std::max(1, shown.Right - shown.Left);
        const double sy = static_cast<double>(height) / std::max(1, shown.Bottom - shown.Top);
        ZoomCentre = QPointF(std::clamp((point.x() - shown.Left) * sx, 0.0, double(width)),
                             std::clamp((point.y() - shown.Top) * sy, 0.0, double(height)));
    } else if (percent > 0 && at) {
        // Between zooms the point under the mouse stays where it is.
        const QPointF offset = QPointF(*at) - QPointF(Preview->width() / 2.0, Preview->height() / 2.0);
        const QPointF point = ZoomCentre + offset * 100.0 / ZoomPercent;
        ZoomCentre = point - offset * 100.0 / percent;
    }
    ZoomPercent = percent;
    ZoomButton->setChecked(percent == 100);
    if (percent == 0) {
        ZoomRender->Stop();
        Preview->ShowFitted();
        PlaceSplitLine();
        return;
    }
    if (!Preview->Zoomed()) Preview->ShowZoomed(QImage());
    RenderZoomView();
}

CropRect MainWindow::ZoomRegion() const {
    if (ZoomPercent == 0 || !PhotoLoaded()) return {};
    const int width = CurrentPhoto->Width();
    const int height = CurrentPhoto->Height();
    const int regionWidth = std::min(width, static_cast<int>(std::ceil(Preview->width() * 100.0 / ZoomPercent)));
    const int regionHeight = std::min(height, static_cast<int>(std::ceil(Preview->height() * 100.0 / ZoomPercent)));
    const int left =
        std::clamp(static_cast<int>(std::lround(ZoomCentre.x() - regionWidth / 2.0)), 0, width - regionWidth);
    const int top =
        std::clamp(static_cast<int>(std::lround(ZoomCentre.y() - regionHeight / 2.0)), 0, height - regionHeight);
    return {left, top, left + regionWidth, top + regionHeight};
}

void MainWindow::RenderZoomView() {
    if (ZoomPercent == 0 || !PhotoLoaded()) return;
    // The centre kept within reach of the picture's edges, so a pan past them stops there.
    const CropRect region = ZoomRegion();
    ZoomCentre = QPointF((region.Left + region.Right) / 2.0, (region.Top + region.Bottom) / 2.0);
    if (BeforeRadio->isChecked()) {
        ZoomRender->Stop();
        ShowZoomPicture(PhotoRegion(CurrentPhoto->Photo, region), region);
        return;
    }
    ZoomRender->Start([this, photo = CurrentPhoto->Pixels(), values = CurrentCorrections(), region](
                          std::stop_token stop, const BackgroundRender::Deliver& deliver) {
        QImage picture(region.Right - region.Left, region.Bottom - region.Top, QImage::Format_BGR888);
        if (picture.isNull()) throw std::bad_alloc();
        const ImageBuffer target{picture.bits(), picture.width(), picture.height(), 3,
                                 static_cast<int>(picture.bytesPerLine())};
        RenderControl control;
        control.Stop = stop;
        const std::shared_ptr<const PreparedLens> lens = Lenses.For(values, photo.Width, photo.Height);
        if (!RenderRegion(*lens, values, photo, region, target, control)) return;
        deliver([this, picture = std::move(picture), region]() mutable { ShowZoomPicture(std::move(picture), region); });
    });
}

void MainWindow::ShowZoomPicture(QImage picture, const CropRect& region) {
    if (ZoomPercent == 0 || !PhotoLoaded()) return;
    if (SplitView && !BeforeRadio->isChecked())
        picture = WithBeforeOnTheLeft(picture, PhotoRegion(CurrentPhoto->Photo, region));
    if (ZoomPercent != 100) {
        const QSize shown(picture.width() * ZoomPercent / 100, picture.height() * ZoomPercent / 100);
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio,
                                 ZoomPercent > 100 ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    ShownZoomRegion = region;
    Preview->ShowZoomed(std::move(picture));
    PlaceSplitLine();
}

const QImage& MainWindow::ZoomPicture() const { return Preview->ZoomedPicture(); }

}  // namespace kelvaro
