// The correction rows, the projection choices and "Default": each change of a
// row's value asks for the refresh.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "ui/CorrectionRow.h"
#include "ui/MainWindow.h"

namespace kelvaro {

void MainWindow::ConnectAdjustments() {
    auto on = [this](auto* sender, auto signal, void (MainWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    for (CorrectionRow* row : CorrectionRows)
        connect(row, &CorrectionRow::ValueChanged, this, [this] { RequestRefresh(); });

    on(DefaultsButton, &QPushButton::clicked, &MainWindow::ResetToDefaults);

    // The projection choices refresh directly, whatever UpdatingControls says.
    // Only the button that becomes selected reports, so one change refreshes once.
    for (QRadioButton* radio : {NoChangeRadio, RectilinearRadio, CylindricalVRadio, CylindricalHRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected) RefreshPreview();
        });
    on(LinearCheck, &QCheckBox::toggled, &MainWindow::RefreshPreview);
    on(FitCornersCheck, &QCheckBox::toggled, &MainWindow::RefreshPreview);
    on(BeforeRadio, &QRadioButton::clicked, &MainWindow::RefreshPreview);
}

// "Default": every correction back to its start value with one refresh at the
// end; the projection choices refresh as they change, being the refresh
// themselves. Lens, camera, focal length, warp and crop settings stay.
void MainWindow::ResetToDefaults() {
    UpdatingControls = true;
    for (CorrectionRow* row : CorrectionRows) row->Reset();
    CylindricalVRadio->setChecked(true);
    LinearCheck->setChecked(true);
    FitCornersCheck->setChecked(true);
    UpdatingControls = false;
    Document->ShiftX = 0;
    Document->ShiftY = 0;
    RefreshPreview();
}

}  // namespace kelvaro
