// What the preview area shows: the photo ("Before") or its correction
// ("After") fitted into the view with the grid over it, rendered again when
// anything changed, and made again for the area once a resize has settled.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "engine/AutomaticCropArea.h"
#include "engine/Render.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewDisplay.h"
#include "ui/panels/StatusStrip.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/BackgroundRender.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhotoLensDetection.h"
#include "ui/window/ResultWriter.h"
#include "ui/window/ZoomAndSplit.h"

namespace kelvaro {

// The preview area: a picture fitted into the view, and the grid over it.
QColor MainWindow::PreviewBackground() const { return palette().color(QPalette::Dark); }

void MainWindow::DisplayPreview(const QImage& picture) {
    const PixelRect r = DisplayRectangle(picture.size(), Preview->size(), PreviewSideLength);
    const bool split =
        ZoomPart->SplitViewShown() && &picture == &AfterPreview && AfterPreview.size() == BeforePreview.size();
    Preview->ShowPicture(split ? ZoomPart->WithBeforeOnTheLeft(picture, BeforePreview) : picture,
                         QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    ZoomPart->PlaceSplitLine();
    if (!PhotoLoaded()) return;
    CurrentPhoto->DisplayRect = r;
    CropFrame->FollowPicture(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

std::optional<QRect> MainWindow::FittedAfterArea() const {
    if (!AfterRadio->isChecked() || AfterPreview.isNull()) return std::nullopt;
    const PixelRect r = DisplayRectangle(AfterPreview.size(), Preview->size(), PreviewSideLength);
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The grid lies over the view whatever it shows, spaced for its present size.
void MainWindow::ShowGridIfChosen() {
    if (!GridButton->isChecked()) {
        Preview->ShowGrid({}, {});
        return;
    }
    const int lines = Options().GridLines;
    const int width = Preview->width();
    Preview->ShowGrid(GridLinePositions(width, width, lines), GridLinePositions(Preview->height(), width, lines));
}

// The refresh cycle: "Before" shows the photo as loaded, "After" asks for the
// corrected preview when anything changed since the last one shown. The render
// runs off the window's thread on a snapshot of the values (BackgroundRender):
// the window keeps hearing input, a newer change stops the running render and
// starts its own, and only the newest picture is ever shown. While values change
// under a running render, a coarse pass shows them at once before the full preview.
namespace {

constexpr int kPreviewBytesPerPixel = 4;  // Format_RGB32: blue, green, red, unused

struct PreviewPicture {
    QImage Picture;
    RenderResult Result;
    std::optional<CropRect> AutomaticFrame;  // "Auto": the photo's automatic crop
};

PreviewPicture RenderPreviewPicture(const PreparedLens& lens, const Corrections& values,
                                    const PhotoDocument::PreviewSource& photo, QSize size, int previewSide,
                                    RenderMode mode, std::stop_token stop) {
    PreviewPicture out;
    out.Picture = QImage(size, QImage::Format_RGB32);
    if (out.Picture.isNull()) throw std::bad_alloc();
    out.Picture.fill(Qt::black);
    RenderRequest request;
    request.Mode = mode;
    request.Source = photo.Pixels;
    request.Target = {out.Picture.bits(), size.width(), size.height(), kPreviewBytesPerPixel,
                      static_cast<int>(out.Picture.bytesPerLine())};
    request.PreviewSize = previewSide;
    RenderControl control;
    control.Stop = std::move(stop);
    out.Result = Render(lens, values, request, control);
    // The render moves pixels and mixes neighbours, never changes what a colour means: the
    // picture of a source in the photo's colours is converted as a whole.
    photo.StillToApply.Apply(out.Picture);
    return out;
}

}  // namespace

void MainWindow::ConnectPreviewControls() {
    connect(AfterRadio, &QRadioButton::clicked, this, [this] { ShowAfter(); });
    connect(GridButton, &QToolButton::clicked, this, [this] { ShowGridIfChosen(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { ChooseAndLoadPhoto(); });
    PreviewRender = new BackgroundRender(this);
    Writer = new ResultWriter(this, *Strip, Lenses);
    ListenTo(*PreviewRender);
}

void MainWindow::ListenTo(BackgroundRender& render) {
    connect(&render, &BackgroundRender::Settled, this, [this] {
        if (RendersSettled()) emit RendersDone();
    });
    connect(&render, &BackgroundRender::Failed, this, [this](const QString& reason) {
        ShowStatus(QStringLiteral("The preview could not be rendered: ") + reason);
    });
}

void MainWindow::ConnectZoomAndSplit() {
    ZoomPart = new ZoomAndSplit(
        *this, *Preview, *CurrentPhoto, Lenses, {ZoomButton, SplitButton, BeforeRadio, AfterRadio},
        [this] { return CurrentCorrections(); }, [this] { return FittedAfterArea(); });
    ListenTo(ZoomPart->Render());
    Preview->LabelWith([this] {
        PreviewView::Labels labels;
        if (!PhotoLoaded()) return labels;
        if (ZoomPart->SplitViewShown()) {
            labels.Left = QStringLiteral("Before");
            labels.Right = QStringLiteral("After");
        } else {
            // The photo stays on screen until "After" has a picture of its own.
            const bool after = AfterRadio->isChecked() && !AfterPreview.isNull();
            labels.Left = after ? QStringLiteral("After") : QStringLiteral("Before");
        }
        labels.Zoom =
            ZoomPart->ZoomLevel() > 0 ? QStringLiteral("%1 %").arg(ZoomPart->ZoomLevel()) : QStringLiteral("Fit");
        return labels;
    });
    // Any refresh may change the picture: the zoomed view follows it.
    connect(this, &MainWindow::RefreshRan, ZoomPart, &ZoomAndSplit::FollowRefresh);
    connect(ZoomPart, &ZoomAndSplit::FittedSplitMoved, this, [this] {
        if (!AfterRadio->isChecked() || AfterPreview.isNull()) return;
        // The grid, when chosen, goes over the new drawing.
        DisplayPreview(AfterPreview);
        if (GridButton->isChecked()) ShowGridIfChosen();
    });
}

bool MainWindow::RendersSettled() const { return !PreviewRender->Busy() && !ZoomPart->Render().Busy(); }

void MainWindow::StopRenders() {
    PreviewRender->StopAndWait();
    ZoomPart->Render().StopAndWait();
}

void MainWindow::RefreshPreview() {
    if (CurrentActivity == WindowActivity::Saving || CurrentActivity == WindowActivity::Batch) return;
    emit RefreshRan();
    UpdateProcessButtons();
    if (CurrentSavedState() != PassingStatusEdit) Strip->ChangeMade();
    // Program code is setting several controls: one refresh follows once all hold their values.
    if (CurrentActivity == WindowActivity::Previewing) return;

    if (BeforeRadio->isChecked()) {
        PreviewRender->Stop();
        if (PhotoLoaded()) DisplayPreview(BeforePreview);
        CurrentPhoto->RenderPending = true;
        ShowGridIfChosen();
        return;
    }
    if (!PhotoLoaded()) return;
    const std::string signature = CurrentParameterSignature();
    if (signature == CurrentPhoto->RenderedSignature && !CurrentPhoto->RenderPending) {
        PreviewRender->Stop();  // a change undone before its render ended
        ShowGridIfChosen();
        return;
    }
    if (PreviewRender->Working() && signature == RequestedSignature) return;
    StartPreviewRender(signature);
}

void MainWindow::StartPreviewRender(const std::string& signature) {
    RequestedSignature = signature;
    const bool coarseFirst = PreviewRender->Working();
    PreviewRender->Start([this, photo = CurrentPhoto->PreviewPixels(PreviewSideLength), width = CurrentPhoto->Width(),
                          height = CurrentPhoto->Height(), values = CurrentCorrections(), signature,
                          size = BeforePreview.size(), quickSize = QuickPreviewSize, side = PreviewSideLength,
                          coarseFirst](std::stop_token stop, const BackgroundRender::Deliver& deliver) {
        // The preview may read a smaller copy of the photo: a lens prepared for its size.
        const std::shared_ptr<const PreparedLens> lens = Lenses.For(values, photo.Pixels.Width, photo.Pixels.Height);
        if (coarseFirst) {
            PreviewPicture coarse =
                RenderPreviewPicture(*lens, values, photo, quickSize, side, RenderMode::QuickPass, stop);
            if (stop.stop_requested()) return;
            deliver([this, coarse = std::move(coarse)] { ShowRenderedPreview(coarse.Picture, {}, {}); });
        }
        PreviewPicture full = RenderPreviewPicture(*lens, values, photo, size, side, RenderMode::Preview, stop);
        if (!full.Result.Completed) return;
        // Worked out at full size, as the save cuts it.
        if (values.AutoCrop)
            full.AutomaticFrame = FullSizeAutomaticCrop(*Lenses.For(values, width, height), values, width, height);
        if (stop.stop_requested()) return;
        deliver([this, full = std::move(full), signature] {
            ShowRenderedPreview(full.Picture, full.AutomaticFrame, signature);
        });
    });
}

void MainWindow::ShowRenderedPreview(const QImage& picture, const std::optional<CropRect>& automaticFrame,
                                     const std::optional<std::string>& signature) {
    if (!PhotoLoaded() || BeforeRadio->isChecked()) return;
    // The program places the frame, not the user: a photo that was only looked at
    // still has no unsaved work afterwards. Asked before the picture moves, since
    // the coarse pass and the full preview are shown a pixel apart.
    const bool unchanged = !UnsavedWork();
    AfterPreview = picture;
    DisplayPreview(AfterPreview);
    if (automaticFrame) {
        PlaceAutomaticFrame(*automaticFrame);
        if (unchanged) CurrentPhoto->MarkSaved(CurrentSavedState());
    }
    if (signature) {
        CurrentPhoto->RenderedSignature = *signature;
        CurrentPhoto->RenderPending = false;
        ShowGridIfChosen();
    }
    emit PreviewShown();
}

void MainWindow::ShowAfter() {
    // What the photo asked for is applied if it is known by now; if it arrives
    // later, it changes the lens and so renders again.
    Detection->ApplyIfDone();
    if (CurrentParameterSignature() != CurrentPhoto->RenderedSignature) {
        RefreshPreview();
        return;
    }
    if (!AfterPreview.isNull()) DisplayPreview(AfterPreview);
    CurrentPhoto->RenderPending = false;
    UpdateProcessButtons();
    ShowGridIfChosen();
}

// Both work on the corrected picture whichever view is shown: "Before" is only a look.
void MainWindow::UpdateProcessButtons() {
    const bool loaded = PhotoLoaded();
    ProcessSaveButton->setEnabled(loaded);
    BatchButton->setEnabled(loaded);
    // A greyed button says why.
    ProcessSaveButton->setToolTip(
        (loaded ? QStringLiteral("Process and save the corrected photo") : QStringLiteral("Needs a photo loaded")) +
        ProcessSaveButton->property("keyHint").toString());
    BatchButton->setToolTip(
        (loaded ? QStringLiteral("Batch processing") : QStringLiteral("Batch processing: needs a photo loaded")) +
        BatchButton->property("keyHint").toString());
}

// Any window size: the preview area takes what the controls leave, and once a
// resize has settled the previews are made again for it (never larger than the
// photo), the refresh renders "After" as usual, and the crop frame stays on
// the same part of the photo. Size and place are kept in kelvaro.ini.
namespace {

constexpr int kResizeSettleMilliseconds = 250;
// Room kept around the picture in the preview area, as the designed sizes keep.
constexpr int kPreviewRoomX = 16;
constexpr int kPreviewRoomY = 24;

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
        PreviewPictures made;
        if (!MakePreviewsOf(CurrentPhoto->Photo, CurrentPhoto->Colours, &made)) return;
        // A copy the preview still reads is let go of only once it no longer does.
        if (made.Smaller) {
            StopRenders();
            CurrentPhoto->Smaller = std::move(made.Smaller);
        }
        AfterPreview = QImage();
        CurrentPhoto->RenderedSignature.clear();
    }
    CurrentPhoto->RenderPending = true;
    RefreshPreview();
}

}  // namespace kelvaro
