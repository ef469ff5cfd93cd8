// The preview area: a picture fitted into the view, and the grid over it.

#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewDisplay.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/ZoomAndSplit.h"
#include "ui/dialogs/OptionsDialog.h"

namespace kelvaro {

// Fits a picture into the preview view, joins the "After" picture with "Before" for the split
// view, moves the crop frame onto the fitted rectangle, and lays the chosen grid over the view.
QColor MainWindow::PreviewBackground() const { return palette().color(QPalette::Dark); }

void MainWindow::DisplayPreview(const QImage& picture) {
    const PixelRect r = DisplayRectangle(picture.size(), Preview->size(), PreviewSideLength);
    // The split is used only when the very AfterPreview member is passed, compared by address
    // rather than by content, and it matches BeforePreview in size.
    const bool split =
        ZoomPart->SplitViewShown() && &picture == &AfterPreview && AfterPreview.size() == BeforePreview.size();
    Preview->ShowPicture(split ? ZoomPart->WithBeforeOnTheLeft(picture, BeforePreview) : picture,
                         QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    ZoomPart->PlaceSplitLine();
    // Without a photo, the display rectangle and the crop frame keep their old values.
    if (!PhotoLoaded()) return;
    CurrentPhoto->DisplayRect = r;
    CropFrame->FollowPicture(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

std::optional<QRect> MainWindow::FittedAfterArea() const {
    // With "Before" chosen, or no "After" picture rendered yet, there is no fitted area.
    if (!AfterRadio->isChecked() || AfterPreview.isNull()) return std::nullopt;
    const PixelRect r = DisplayRectangle(AfterPreview.size(), Preview->size(), PreviewSideLength);
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The grid lies over the view whatever it shows, spaced for its present size.
void MainWindow::ShowGridIfChosen() {
    if (!GridButton->isChecked()) {
        // Empty position lists remove any grid already shown.
        Preview->ShowGrid({}, {});
        return;
    }
    const int lines = Options().GridLines;
    const int width = Preview->width();
    Preview->ShowGrid(GridLinePositions(width, width, lines), GridLinePositions(Preview->height(), width, lines));
}

}  // namespace kelvaro
