// The refresh cycle: "Before" shows the photo as loaded, "After" renders the
// corrected preview when anything changed since the last completed render.
// The render handles the window's input between columns, so handlers run in
// the middle of it and end up here again; RefreshBusy turns those nested
// calls into a mere update of the enabled states, while the running render
// notices the changed values by itself and starts over.

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "ui/PreviewRenderHost.h"
#include "ui/MainWindow.h"

namespace kelvaro {

namespace {

// Clears RefreshBusy and gives the cursor back however the refresh ends.
class RefreshScope {
public:
    explicit RefreshScope(bool& busy) : Busy(busy) { Busy = true; }
    ~RefreshScope() {
        if (Waiting) QApplication::restoreOverrideCursor();
        Busy = false;
    }
    RefreshScope(const RefreshScope&) = delete;
    RefreshScope& operator=(const RefreshScope&) = delete;

    void ShowBusyCursor() {
        if (Waiting) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Waiting = true;
    }

private:
    bool& Busy;
    bool Waiting = false;
};

}  // namespace

void MainWindow::ConnectPreviewControls() {
    connect(AfterRadio, &QRadioButton::clicked, this, [this] { ShowAfter(); });
    connect(GridButton, &QToolButton::clicked, this, [this] { DrawGridIfChosen(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { ChooseAndLoadPhoto(); });
}

void MainWindow::RefreshPreview() {
    if (RefreshBlocked) return;
    emit RefreshRan();
    const bool cylindrical = CylindricalVRadio->isChecked() || CylindricalHRadio->isChecked();
    LinearCheck->setEnabled(cylindrical);
    FitCornersCheck->setEnabled(cylindrical);
    if (RefreshBusy) {
        UpdateProcessButtons();
        return;
    }

    const bool done = ShowOrRenderPreview();
    QCoreApplication::processEvents();
    UpdateProcessButtons();
    if (done) DrawGridIfChosen();

    if (LoadRequested && !RefreshBusy) {
        LoadRequested = false;
        QTimer::singleShot(0, this, [this] { ChooseAndLoadPhoto(); });
    }
}

bool MainWindow::ShowOrRenderPreview() {
    RefreshScope scope(RefreshBusy);
    QCoreApplication::processEvents();
    if (BeforeRadio->isChecked()) {
        if (PhotoLoaded()) Lens->DisplayRect = DisplayPreview(BeforePreview);
        Lens->RenderPending = true;
        return true;
    }
    scope.ShowBusyCursor();
    if (CurrentParameterSignature() == Lens->RenderedSignature && !Lens->RenderPending) return true;
    if (!PhotoLoaded()) return false;

    PreviewRenderHost host(*this);
    while (!Render(*Lens, host, PreviewRenderRequest()).Completed) QCoreApplication::processEvents();
    // Taken before any more input is handled, so it names exactly what the render used.
    Lens->RenderedSignature = CurrentParameterSignature();
    Lens->RenderPending = false;

    // "Before" chosen while the render ran: the render has shown its result,
    // but the picture on screen must be the photo.
    if (BeforeRadio->isChecked()) {
        Lens->DisplayRect = DisplayPreview(BeforePreview);
        Lens->RenderPending = true;
    }
    return true;
}

RenderRequest MainWindow::PreviewRenderRequest() const {
    RenderRequest request;
    request.Mode = RenderMode::Preview;
    request.Source = {Lens->SourceBits, SourceImage.Width(), SourceImage.Height(), Lens->SourceBytesPerPixel,
                      Lens->SourcePitch};
    request.PreviewWidth = BeforePreview.width();
    request.PreviewHeight = BeforePreview.height();
    request.QuickWidth = QuickPreviewSize.width();
    request.QuickHeight = QuickPreviewSize.height();
    request.PreviewSize = PreviewSize;
    return request;
}

void MainWindow::ShowAfter() {
    if (CurrentParameterSignature() != Lens->RenderedSignature) {
        RefreshPreview();
        return;
    }
    if (!AfterPreview.isNull()) Lens->DisplayRect = DisplayPreview(AfterPreview);
    Lens->RenderPending = false;
    UpdateProcessButtons();
    DrawGridIfChosen();
}

void MainWindow::UpdateProcessButtons() {
    const bool corrected = AfterRadio->isChecked() && PhotoLoaded();
    ProcessSaveButton->setEnabled(corrected);
    BatchButton->setEnabled(corrected);
}

}  // namespace kelvaro
