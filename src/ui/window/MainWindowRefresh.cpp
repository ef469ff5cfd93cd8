// The refresh cycle: "Before" shows the photo as loaded, "After" asks for the
// corrected preview when anything changed since the last one shown. The render
// runs off the window's thread on a snapshot of the values (BackgroundRender):
// the window keeps hearing input, a newer change stops the running render and
// starts its own, and only the newest picture is ever shown. While values change
// under a running render, a coarse pass shows them at once before the full preview.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <utility>

#include "engine/AutomaticCropArea.h"
#include "ui/window/ResultWriter.h"
#include "ui/window/BackgroundRender.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhotoLensDetection.h"
#include "ui/window/ZoomAndSplit.h"
#include "ui/preview/PreviewView.h"

namespace kelvaro {

namespace {

constexpr int kPreviewBytesPerPixel = 4;  // Format_RGB32: blue, green, red, unused

struct PreviewPicture {
    QImage Picture;
    RenderResult Result;
    std::optional<CropRect> AutomaticFrame;  // "Auto": the photo's automatic crop
};

PreviewPicture RenderPreviewPicture(const PreparedLens& lens, const Corrections& values, const ImageBuffer& photo,
                                    QSize size, int previewSide, RenderMode mode, std::stop_token stop) {
    PreviewPicture out;
    out.Picture = QImage(size, QImage::Format_RGB32);
    if (out.Picture.isNull()) throw std::bad_alloc();
    out.Picture.fill(Qt::black);
    RenderRequest request;
    request.Mode = mode;
    request.Source = photo;
    request.Target = {out.Picture.bits(), size.width(), size.height(), kPreviewBytesPerPixel,
                      static_cast<int>(out.Picture.bytesPerLine())};
    request.PreviewSize = previewSide;
    RenderControl control;
    control.Stop = std::move(stop);
    out.Result = Render(lens, values, request, control);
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
    ZoomPart = new ZoomAndSplit(*this, *Preview, *CurrentPhoto, Lenses,
                                   {ZoomButton, SplitButton, BeforeRadio, AfterRadio},
                                   [this] { return CurrentCorrections(); }, [this] { return FittedAfterArea(); });
    ListenTo(ZoomPart->Render());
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
    PreviewRender->Start([this, photo = CurrentPhoto->Pixels(), values = CurrentCorrections(), signature,
                          size = BeforePreview.size(), quickSize = QuickPreviewSize, side = PreviewSideLength,
                          coarseFirst](std::stop_token stop, const BackgroundRender::Deliver& deliver) {
        const std::shared_ptr<const PreparedLens> lens = Lenses.For(values, photo.Width, photo.Height);
        if (coarseFirst) {
            PreviewPicture coarse =
                RenderPreviewPicture(*lens, values, photo, quickSize, side, RenderMode::QuickPass, stop);
            if (stop.stop_requested()) return;
            deliver([this, coarse = std::move(coarse)] { ShowRenderedPreview(coarse.Picture, {}, {}); });
        }
        PreviewPicture full = RenderPreviewPicture(*lens, values, photo, size, side, RenderMode::Preview, stop);
        if (!full.Result.Completed) return;
        // Worked out at full size, as the save cuts it.
        if (values.AutoCrop) full.AutomaticFrame = FullSizeAutomaticCrop(*lens, values, photo.Width, photo.Height);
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

void MainWindow::UpdateProcessButtons() {
    const bool corrected = AfterRadio->isChecked() && PhotoLoaded();
    ProcessSaveButton->setEnabled(corrected);
    BatchButton->setEnabled(corrected);
    // A greyed button says why: both work on the corrected picture.
    ProcessSaveButton->setToolTip((corrected ? QStringLiteral("Process and save the corrected photo")
                                             : QStringLiteral("Needs a photo loaded and \"After\" chosen")) +
                                  ProcessSaveButton->property("keyHint").toString());
    BatchButton->setToolTip((corrected
                                 ? QStringLiteral("Batch processing")
                                 : QStringLiteral("Batch processing: needs a photo loaded and \"After\" chosen")) +
                            BatchButton->property("keyHint").toString());
}

}  // namespace kelvaro
