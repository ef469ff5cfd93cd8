// The crop frame's buttons and the "Move" buttons: the picture moves inside
// the output 1/80 of its size a step.

#include <QCheckBox>
#include <QToolButton>
#include <algorithm>

#include "engine/AutomaticCropArea.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/OptionsDialog.h"

namespace kelvaro {

namespace {

constexpr const CorrectionField& kMoveX = CorrectionFieldNamed("move-x");
constexpr const CorrectionField& kMoveY = CorrectionFieldNamed("move-y");

}  // namespace

void MainWindow::ConnectCropFrame() {
    // The options are read each time, so a ratio switched on there shows at
    // the frame's next change; the options window is created after this one.
    CropFrame->ChooseRatiosWith([this] { return Options().Ratios; });
    connect(CropControls, &CropAndMovePanel::ResetFrameClicked, this, [this] {
        ResetFrame();
        emit FrameChangedByUser();
    });
    connect(CropFrame, &CropFrameOverlay::FrameDragged, this, &MainWindow::FrameChangedByUser);
    // The frame's own changes tell the size they give; a render placing it
    // says nothing, so the line keeps what the load or the save said.
    connect(this, &MainWindow::FrameChangedByUser, this, [this] {
        if (PhotoLoaded()) ShowStatus(QStringLiteral("Result ") + FrameResultSize());
    });
    connect(CropControls, &CropAndMovePanel::AutoCropChanged, this, [this] { RefreshPreview(); });
    connect(CropControls, &CropAndMovePanel::MoveClicked, this, [this](int dx, int dy) { Move(dx, dy); });
    connect(CropControls, &CropAndMovePanel::CentreClicked, this, [this] { MoveToCenter(); });
}

void MainWindow::ResetFrame() { CropFrame->Reset(); }

void MainWindow::PlaceAutomaticFrame(const CropRect& crop) {
    // Fractions of the photo give back this very rectangle at its size.
    CropFrame->SetPart(FrameOf(crop, CurrentPhoto->Width(), CurrentPhoto->Height()));
    if (!UpdatingControls) emit FrameFollowedRender();
}

// Within the field's range; the centre button puts both back.
void MainWindow::Move(int dx, int dy) {
    CurrentPhoto->ShiftX = std::clamp(CurrentPhoto->ShiftX + dx, int(kMoveX.Low), int(kMoveX.High));
    CurrentPhoto->ShiftY = std::clamp(CurrentPhoto->ShiftY + dy, int(kMoveY.Low), int(kMoveY.High));
    RequestRefresh();
}

void MainWindow::MoveToCenter() {
    CurrentPhoto->ShiftX = 0;
    CurrentPhoto->ShiftY = 0;
    RequestRefresh();
}

QString MainWindow::FrameResultSize() const {
    if (!PhotoLoaded()) return QString();
    const CropRect area = FrameCropFor(CurrentPhoto->Width(), CurrentPhoto->Height());
    return QStringLiteral("%1 x %2").arg(area.Right - area.Left).arg(area.Bottom - area.Top);
}

CropRect MainWindow::FrameCropFor(int width, int height) const { return FrameCrop(CropFrame->Part(), width, height); }

}  // namespace kelvaro
