// The refresh cycle: "Before" shows the photo as loaded, "After" renders the
// corrected preview when anything changed since the last completed render.
// The render handles the window's input between columns, so handlers run in
// the middle of it and end up here again; the Previewing activity turns those nested
// calls into a mere update of the enabled states, while the running render
// notices the changed values by itself and starts over.

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "ui/PreviewImage.h"
#include "ui/PreviewRenderHost.h"
#include "ui/MainWindow.h"

namespace kelvaro {

namespace {

constexpr int kPreviewBytesPerPixel = 4;  // Format_RGB32: blue, green, red, unused

// Gives the cursor back however the refresh ends.
class WaitCursorScope {
public:
    WaitCursorScope() = default;
    ~WaitCursorScope() {
        if (Waiting) QApplication::restoreOverrideCursor();
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

    void Show() {
        if (Waiting) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Waiting = true;
    }

private:
    bool Waiting = false;
};

}  // namespace

void MainWindow::ConnectPreviewControls() {
    connect(AfterRadio, &QRadioButton::clicked, this, [this] { ShowAfter(); });
    connect(GridButton, &QToolButton::clicked, this, [this] { DrawGridIfChosen(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { ChooseAndLoadPhoto(); });
}

void MainWindow::RefreshPreview() {
    if (CurrentActivity == WindowActivity::Saving || CurrentActivity == WindowActivity::Batch) return;
    emit RefreshRan();
    const bool cylindrical = CylindricalVRadio->isChecked() || CylindricalHRadio->isChecked();
    LinearCheck->setEnabled(cylindrical);
    FitCornersCheck->setEnabled(cylindrical);
    if (CurrentActivity == WindowActivity::Previewing) {
        UpdateProcessButtons();
        return;
    }

    const bool done = ShowOrRenderPreview();
    QCoreApplication::processEvents();
    UpdateProcessButtons();
    if (done) DrawGridIfChosen();

    if (LoadRequested && CurrentActivity != WindowActivity::Previewing) {
        LoadRequested = false;
        QTimer::singleShot(0, this, [this, photo = std::exchange(RequestedPhoto, QString())] { OpenPhoto(photo); });
    }
}

bool MainWindow::ShowOrRenderPreview() {
    ActivityScope previewing(CurrentActivity, WindowActivity::Previewing);
    WaitCursorScope cursor;
    QCoreApplication::processEvents();
    if (BeforeRadio->isChecked()) {
        if (PhotoLoaded()) CurrentPhoto->DisplayRect = DisplayPreview(BeforePreview);
        CurrentPhoto->RenderPending = true;
        return true;
    }
    cursor.Show();
    if (CurrentParameterSignature() == CurrentPhoto->RenderedSignature && !CurrentPhoto->RenderPending) return true;
    if (!PhotoLoaded()) return false;

    // Values changed mid-render: the quick pass shows them at once, then the full preview starts over.
    while (!RenderPreview(RenderMode::Preview)) {
        RenderPreview(RenderMode::QuickPass);
        QCoreApplication::processEvents();
    }
    // Taken before any more input is handled, so it names exactly what the render used.
    CurrentPhoto->RenderedSignature = CurrentParameterSignature();
    CurrentPhoto->RenderPending = false;

    // "Before" chosen while the render ran: the render has shown its result,
    // but the picture on screen must be the photo.
    if (BeforeRadio->isChecked()) {
        CurrentPhoto->DisplayRect = DisplayPreview(BeforePreview);
        CurrentPhoto->RenderPending = true;
    }
    return true;
}

bool MainWindow::RenderPreview(RenderMode mode) {
    const QSize size = mode == RenderMode::QuickPass ? QuickPreviewSize : BeforePreview.size();
    if (AfterPreview.size() != size || AfterPreview.format() != QImage::Format_RGB32)
        AfterPreview = QImage(size, QImage::Format_RGB32);
    AfterPreview.fill(Qt::black);

    RenderRequest request;
    request.Mode = mode;
    request.Source = CurrentPhoto->Pixels();
    request.Target = {AfterPreview.bits(), size.width(), size.height(), kPreviewBytesPerPixel,
                      static_cast<int>(AfterPreview.bytesPerLine())};
    request.PreviewSize = PreviewSideLength;
    PreviewRenderHost host(*this);
    const RenderResult result = Render(*Model, host, request);
    if (!result.Completed) return false;

    CurrentPhoto->DisplayRect = DisplayPreview(AfterPreview);
    if (result.FrameFollowsCover) {
        // The program placed the frame, not the user: a photo that was only
        // looked at still has no unsaved work afterwards.
        const bool unchanged = !UnsavedWork();
        PlaceAutomaticFrame();
        if (unchanged) CurrentPhoto->MarkSaved(CurrentSavedState());
    }
    return true;
}

void MainWindow::ShowAfter() {
    // The first "After" of a photo shows the lens the photo asked for.
    ApplyPendingDetection(true);
    if (CurrentParameterSignature() != CurrentPhoto->RenderedSignature) {
        RefreshPreview();
        return;
    }
    if (!AfterPreview.isNull()) CurrentPhoto->DisplayRect = DisplayPreview(AfterPreview);
    CurrentPhoto->RenderPending = false;
    UpdateProcessButtons();
    DrawGridIfChosen();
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
