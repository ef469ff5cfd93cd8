#include "ui/PreviewRenderHost.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include "ui/PreviewImage.h"
#include "ui/TForm1.h"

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

int PreviewRenderHost::PreviewControlWidth() { return Form.Image1->width(); }

void PreviewRenderHost::PlaceCropFrame(const CropFramePlacement& placement) { Form.PlaceCropFrame(placement); }

void PreviewRenderHost::BeginFullSize() {
    Form.Label1->setText(QStringLiteral("Processing...."));
    Form.ProgressBar1->show();
    Form.Panel4->hide();
}

void PreviewRenderHost::SetProgress(int percent) { Form.ProgressBar1->setValue(percent); }

void PreviewRenderHost::EndFullSize() { Form.Label1->setText(QStringLiteral("Image saved")); }

// A preview never crops; the save's own host carries the save dialog's choice.
bool PreviewRenderHost::CropToFrame() { return false; }

CropOpening PreviewRenderHost::CurrentCropOpening() {
    CropOpening opening;
    opening.PanelLeftWidth = Form.PanelLeft->width();
    opening.PanelRightWidth = Form.PanelRight->width();
    opening.PanelTopHeight = Form.PanelTop->height();
    opening.PanelBottomTop = Form.PanelBottom->y() - Form.Image1->y();
    opening.ControlWidth = Form.Image1->width();
    return opening;
}

}  // namespace kelvaro
