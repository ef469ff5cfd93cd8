// The preview area: a picture fitted onto the canvas, and the grid drawn over it.

#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/PreviewDisplay.h"
#include "ui/PreviewImage.h"
#include "ui/TForm1.h"
#include "ui/TFormOptions.h"

namespace kelvaro {

namespace {

constexpr int kDefaultGridLines = 20;

}  // namespace

QColor TForm1::PreviewBackground() const { return palette().color(QPalette::Dark); }

PixelRect TForm1::DisplayPreview(const QImage& picture) {
    const PixelRect r = DisplayRectangle(picture.size(), Image1->size(), PreviewSize);
    Image1->DrawPicture(picture, QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), PreviewBackground());
    return r;
}

// The grid exists only as pixels on the canvas: every picture drawn removes
// it, so whoever draws a picture calls this afterwards to put it back.
void TForm1::GridButtonClick() {
    const int lines = FormOptions ? FormOptions->SpinGrid->value() : kDefaultGridLines;
    if (!GridButton->isChecked()) {
        const QImage& picture = RadioOriginal->isChecked() ? BeforePreview : AfterPreview;
        if (picture.isNull()) Image1->FillCanvas(PreviewBackground());
        else Lens->DisplayRect = DisplayPreview(picture);
        return;
    }
    const int width = Image1->width();
    Image1->DrawGrid(GridLinePositions(width, width, lines), GridLinePositions(Image1->height(), width, lines));
}

}  // namespace kelvaro
