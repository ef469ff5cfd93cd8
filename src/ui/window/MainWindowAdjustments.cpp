// The correction rows, the projection choices and "Default": each change of a
// row's value asks for the refresh.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "ui/panels/CorrectionsPanel.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/panels/LensPanel.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"

namespace kelvaro {

void MainWindow::ConnectAdjustments() {
    auto on = [this](auto* sender, auto signal, void (MainWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    connect(CorrectionControls, &CorrectionsPanel::RowChanged, this, [this] { RequestRefresh(); });

    on(DefaultsButton, &QPushButton::clicked, &MainWindow::ResetToDefaults);

    // The projection choices refresh directly, whatever UpdatingControls says.
    connect(CorrectionControls, &CorrectionsPanel::ProjectionChanged, this, [this] { RefreshPreview(); });
    on(BeforeRadio, &QRadioButton::clicked, &MainWindow::RefreshPreview);
}

// "Default": every correction back to its start value with one refresh at the
// end; the projection choices refresh as they change, being the refresh
// themselves. Lens, camera, focal length, warp and crop settings stay.
void MainWindow::ResetToDefaults() {
    SetUpdatingControls(true);
    CorrectionControls->Reset();
    SetUpdatingControls(false);
    CurrentPhoto->ShiftX = 0;
    CurrentPhoto->ShiftY = 0;
    RefreshPreview();
}

// The controls are set as a load of the settings sets them. Meanwhile the
// window counts as previewing, so their handlers' refreshes only update the
// buttons; once all hold the new values, one refresh shows them (or the
// render already running notices them).
void MainWindow::ApplyCorrections(const Corrections& v, const std::optional<CropRect>& framePart) {
    const Corrections before = CurrentCorrections();
    {
        ActivityScope previewing(CurrentActivity, WindowActivity::Previewing);
        SetUpdatingControls(true);
        CorrectionControls->SetFrom(v);
        CropControls->SetFrom(v);

        LensControls->SetFrom(v, before);
        CurrentPhoto->ShiftX = v.ShiftX;
        CurrentPhoto->ShiftY = v.ShiftY;
        if (framePart && PhotoLoaded()) {
            CropFrame->SetPart(FrameOf(*framePart, CurrentPhoto->Width(), CurrentPhoto->Height()));
        } else {
            CropFrame->Reset();
        }
        SetUpdatingControls(false);
    }
    RefreshPreview();
}

}  // namespace kelvaro
