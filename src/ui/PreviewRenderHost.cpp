#include "ui/PreviewRenderHost.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include "ui/CropFrameOverlay.h"
#include "ui/PreviewImage.h"
#include "ui/MainWindow.h"

namespace kelvaro {

namespace {

constexpr int kPreviewBytesPerPixel = 4;  // Format_RGB32: blue, green, red, unused

}  // namespace

void PreviewRenderHost::ProcessPendingMessages() { QCoreApplication::processEvents(); }

Corrections PreviewRenderHost::CurrentCorrections() { return Form.CurrentCorrections(); }

ImageBuffer PreviewRenderHost::OpenPreviewTarget(int width, int height) {
    QImage& target = Form.AfterPreview;
    if (target.size() != QSize(width, height) || target.format() != QImage::Format_RGB32)
        target = QImage(width, height, QImage::Format_RGB32);
    target.fill(Qt::black);
    return {target.bits(), width, height, kPreviewBytesPerPixel, static_cast<int>(target.bytesPerLine())};
}

PixelRect PreviewRenderHost::DisplayPreview() { return Form.DisplayPreview(Form.AfterPreview); }

int PreviewRenderHost::PreviewControlWidth() { return Form.PreviewCanvas->width(); }

void PreviewRenderHost::PlaceCropFrame(const CropFramePlacement& placement) { Form.PlaceCropFrame(placement); }

void PreviewRenderHost::BeginFullSize() {
    Form.StatusLabel->setText(QStringLiteral("Processing...."));
    Form.ProgressBar->show();
    Form.StatusFrame->hide();
}

void PreviewRenderHost::SetProgress(int percent) { Form.ProgressBar->setValue(percent); }

void PreviewRenderHost::EndFullSize() { Form.StatusLabel->setText(QStringLiteral("Image saved")); }

// A preview never crops; the save's own host carries the save dialog's choice.
bool PreviewRenderHost::CropToFrame() { return false; }

CropOpening PreviewRenderHost::CurrentCropOpening() { return Form.CropFrame->Opening(); }

}  // namespace kelvaro
