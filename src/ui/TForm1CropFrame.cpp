// The crop frame's bars as the program places them: around the whole preview,
// or over the part of the corrected picture that the photo covers.

#include <QFrame>

#include "ui/PreviewImage.h"
#include "ui/TForm1.h"

namespace kelvaro {

namespace {

constexpr int kBarThickness = 8;

}  // namespace

void TForm1::SpeedButton1Click() {
    const QRect preview = Image1->geometry();
    PanelLeft->setGeometry(preview.left(), preview.top(), kBarThickness, preview.height());
    PanelTop->setGeometry(preview.left(), preview.top(), preview.width(), kBarThickness);
    PanelRight->setGeometry(preview.left() + preview.width() - kBarThickness, preview.top(), kBarThickness,
                            preview.height());
    PanelBottom->setGeometry(preview.left(), preview.top() + preview.height() - kBarThickness, preview.width(),
                             kBarThickness);
}

// The placement is in the preview control's pixels; the bars are the window's
// children, so vertical positions gain the control's top edge.
void TForm1::PlaceCropFrame(const CropFramePlacement& p) {
    const QRect preview = Image1->geometry();
    PanelTop->setGeometry(PanelTop->x(), PanelTop->y(), PanelTop->width(), p.PanelTopHeight);
    const int bottomTop = p.PanelBottomTop + preview.top();
    PanelBottom->setGeometry(PanelBottom->x(), bottomTop, PanelBottom->width(), height() - bottomTop);
    PanelLeft->setGeometry(PanelLeft->x(), PanelLeft->y(), p.PanelLeftWidth, PanelLeft->height());
    PanelRight->setGeometry(preview.left() + p.PanelRightLeft, PanelRight->y(), preview.width() - p.PanelRightLeft,
                            PanelRight->height());
}

}  // namespace kelvaro
