// Any window size: the preview area takes what the controls leave, and once a
// resize has settled the previews are made again for it (never larger than the
// photo), the refresh renders "After" as usual, and the crop frame stays on
// the same part of the photo. Size and place are kept in kelvaro.ini.

#include <QCheckBox>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"
#include "ui/preview/PreviewView.h"
#include "ui/settings/WindowSettings.h"

namespace kelvaro {

namespace {

constexpr int kResizeSettleMilliseconds = 250;
// Room kept around the picture in the preview area, as the designed sizes keep.
constexpr int kPreviewRoomX = 16;
constexpr int kPreviewRoomY = 24;
const QString kGeometryKey = QStringLiteral("Window/Geometry");

}  // namespace

int MainWindow::PreviewSideFor(int width, int height) const {
    const int designed = DesignedPreviewSide > 0 ? DesignedPreviewSide : PreviewSideLength;
    const bool larger =
        StartSize.isValid() && (this->width() > StartSize.width() || this->height() > StartSize.height());
    if (!larger || width <= 0 || height <= 0) return designed;
    const int roomWidth = Preview->width() - kPreviewRoomX;
    const int roomHeight = Preview->height() - kPreviewRoomY;
    const double aspect = static_cast<double>(width) / height;
    const int fits = aspect >= 1.0 ? std::min(roomWidth, static_cast<int>(roomHeight * aspect))
                                   : std::min(roomHeight, static_cast<int>(roomWidth / aspect));
    return std::max(designed, std::min(fits, std::max(width, height)));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The first show sizes the window itself; SettledSize is set once it has.
    if (!SettledSize.isValid() || event->size() == SettledSize) return;
    CropFrame->LayAroundPreview();
    if (!ResizeSettle) {
        ResizeSettle = new QTimer(this);
        ResizeSettle->setSingleShot(true);
        ResizeSettle->setInterval(kResizeSettleMilliseconds);
        connect(ResizeSettle, &QTimer::timeout, this, [this] { PreviewAreaResized(); });
    }
    ResizeSettle->start();
}

void MainWindow::PreviewAreaResized() {
    if (CurrentActivity != WindowActivity::Idle) {
        ResizeSettle->start();  // a render or save is using the previews: later
        return;
    }
    SettledSize = size();
    Preview->ShowNoPicture();
    if (!PhotoLoaded()) {
        ResetFrame();
        return;
    }
    const int width = CurrentPhoto->Width();
    const int height = CurrentPhoto->Height();
    const int side = PreviewSideFor(width, height);
    if (side != PreviewSideLength) {
        PreviewSideLength = side;
        if (!MakePreviewsOf(CurrentPhoto->Photo)) return;
        AfterPreview = QImage();
        CurrentPhoto->RenderedSignature.clear();
    }
    CurrentPhoto->RenderPending = true;
    RefreshPreview();
}

void MainWindow::RestoreWindowGeometry() {
    const QByteArray geometry =
        QSettings(WindowSettingsPath(SettingsPath), QSettings::IniFormat).value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::SaveWindowGeometry() const {
    QSettings(WindowSettingsPath(SettingsPath), QSettings::IniFormat).setValue(kGeometryKey, saveGeometry());
}

}  // namespace kelvaro
