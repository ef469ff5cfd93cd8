// The preview area: a picture fitted onto the canvas, and the grid drawn over it.

#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewDisplay.h"
#include "ui/preview/PreviewImage.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/OptionsDialog.h"

namespace kelvaro {

namespace {

constexpr int kDefaultGridLines = 20;

}  // namespace

QColor MainWindow::PreviewBackground() const { return palette().color(QPalette::Dark); }

void MainWindow::DisplayPreview(const QImage& picture) {
    const PixelRect r = DisplayRectangle(picture.size(), PreviewCanvas->size(), PreviewSideLength);
    const bool split = SplitView && &picture == &AfterPreview && AfterPreview.size() == BeforePreview.size();
    PreviewCanvas->DrawPicture(split ? WithBeforeOnTheLeft(picture, BeforePreview) : picture,
                               QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), PreviewBackground());
    PlaceSplitHandle();
    if (!PhotoLoaded()) return;
    CurrentPhoto->DisplayRect = r;
    CropFrame->FollowPicture(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

// The grid exists only as pixels on the canvas: every picture drawn removes
// it, so whoever draws a picture calls this afterwards to put it back.
void MainWindow::DrawGridIfChosen() {
    const int lines = OptionsWindow ? OptionsWindow->GridSpacingBox->value() : kDefaultGridLines;
    if (!GridButton->isChecked()) {
        const QImage& picture = BeforeRadio->isChecked() ? BeforePreview : AfterPreview;
        if (picture.isNull())
            PreviewCanvas->FillCanvas(PreviewBackground());
        else
            DisplayPreview(picture);
        return;
    }
    const int width = PreviewCanvas->width();
    PreviewCanvas->DrawGrid(GridLinePositions(width, width, lines),
                            GridLinePositions(PreviewCanvas->height(), width, lines));
}

}  // namespace kelvaro
