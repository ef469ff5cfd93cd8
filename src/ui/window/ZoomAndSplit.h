#pragma once
// The preview's closer looks: zoom to 50, 100 or 200 % and pan, and the
// "Before | After" line across the picture, in the fitted view and zoomed
// alike. It keeps where the zoomed view looks and where the line lies, and
// renders the zoomed part from the full-size photo off the window's thread.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <functional>
#include <optional>

#include "engine/Corrections.h"
#include "engine/PreparedLens.h"
#include "pixels/ImageBuffer.h"

class QAbstractButton;
class QWidget;

namespace kelvaro {

class BackgroundRender;
class PhotoDocument;
class PreviewView;

class ZoomAndSplit : public QObject {
    Q_OBJECT

public:
    // The window's buttons it follows and sets.
    struct Buttons {
        QAbstractButton* Zoom = nullptr;
        QAbstractButton* Split = nullptr;
        QAbstractButton* Before = nullptr;
        QAbstractButton* After = nullptr;
    };
    // `values` takes the snapshot of the corrections on screen; `fittedAfter` says where
    // the fitted "After" picture lies in the view, or none while it is not shown.
    ZoomAndSplit(QWidget& window, PreviewView& view, const PhotoDocument& photo, PreparedLensCache& lenses,
                 Buttons buttons, std::function<Corrections()> values,
                 std::function<std::optional<QRect>()> fittedAfter);

    // 0 returns to the fitted preview; 50, 100 or 200 shows that zoom around the
    // point `at` of the view (its centre when none).
    void SetZoom(int percent, std::optional<QPoint> at = std::nullopt);
    int ZoomLevel() const { return Percent; }
    // The part of the photo-sized result the zoomed view shows, and its picture.
    CropRect ZoomRegion() const;
    const QImage& ZoomPicture() const;
    // The region ZoomPicture was rendered from.
    CropRect ZoomPictureRegion() const { return ShownRegion; }
    // The values may have changed: the zoomed view renders them once the window's
    // own handling has ended.
    void FollowRefresh();
    // Renders the zoomed view of the values as they are now.
    void RenderZoomView();
    BackgroundRender& Render() const { return *ZoomRender; }

    void SetSplitView(bool shown);
    bool SplitViewShown() const { return SplitShown; }
    // "After" with the photo itself left of the line.
    QImage WithBeforeOnTheLeft(const QImage& after, const QImage& before) const;
    // The line over the picture shown now, or none.
    void PlaceSplitLine();

signals:
    // The line moved over the fitted "After": the window draws it again.
    void FittedSplitMoved();

private:
    void StepZoom(int notches, QPoint at);
    void ShowZoomPicture(QImage picture, const CropRect& region);
    void RedrawSplit();
    QRect ShownPictureArea() const;

    PreviewView& View;
    const PhotoDocument& Photo;
    PreparedLensCache& Lenses;
    Buttons Controls;
    std::function<Corrections()> Values;
    std::function<std::optional<QRect>()> FittedAfter;
    BackgroundRender* ZoomRender;

    // 0 is the fitted preview, else 50, 100 or 200 %, around Centre (a point of the
    // photo-sized result).
    int Percent = 0;
    QPointF Centre;
    CropRect ShownRegion;

    bool SplitShown = false;
    double SplitFraction = 0.5;  // of the shown picture's width
};

}  // namespace kelvaro
