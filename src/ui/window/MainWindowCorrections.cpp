// The correction on screen: the panels' changes asking for the refresh, every
// value and the frame set at once (a restore, undo, a preset), the crop frame
// and the picture's move inside the output.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "engine/AutomaticCropArea.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/panels/CorrectionsPanel.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/panels/LensPanel.h"
#include "ui/panels/PresetsPanel.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"

namespace kelvaro {

// The correction rows, the projection choices and "Default": each change of a
// row's value asks for the refresh.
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
    ResetCorrectionControls();
    RefreshPreview();
}

void MainWindow::ResetCorrectionControls() {
    SetUpdatingControls(true);
    CorrectionControls->Reset();
    SetUpdatingControls(false);
    CurrentPhoto->ShiftX = 0;
    CurrentPhoto->ShiftY = 0;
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

// The crop frame's buttons and the "Move" buttons: the picture moves inside
// the output 1/80 of its size a step.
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
    connect(CropFrame, &CropFrameOverlay::FrameDragged, this, [this] {
        // Within the drag's gesture: undone together with the frame it shaped.
        if (CropControls->AutoCrop()) CropControls->StopAutoCrop();
        emit FrameChangedByUser();
    });
    // The frame's own changes tell the size they give; a render placing it
    // says nothing, so the line keeps what the load or the save said.
    connect(this, &MainWindow::FrameChangedByUser, this, [this] {
        if (PhotoLoaded()) ShowPassingStatus(QStringLiteral("Result ") + FrameResultSize());
    });
    connect(CropControls, &CropAndMovePanel::AutoCropChanged, this, [this] { RefreshPreview(); });
    connect(CropControls, &CropAndMovePanel::MoveClicked, this, [this](int dx, int dy) { Move(dx, dy); });
    connect(CropControls, &CropAndMovePanel::CentreClicked, this, [this] { MoveToCenter(); });
    // A ratio chosen shapes the frame at once, as a drag of the user's would; "As the
    // photo" follows each photo loaded.
    const auto lockedRatio = [this] {
        return PhotoLoaded() ? CropControls->LockedRatio(CurrentPhoto->Width(), CurrentPhoto->Height())
                             : CropControls->LockedRatio(3, 2);
    };
    connect(CropControls, &CropAndMovePanel::FrameRatioChanged, this,
            [this, lockedRatio] { CropFrame->HoldRatio(lockedRatio()); });
    connect(CurrentPhoto, &PhotoDocument::PhotoChanged, this,
            [this, lockedRatio] { CropFrame->KeepRatioWhileDragging(lockedRatio()); });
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

// Presets as the window applies them: a preset's values and frame set as one
// undo step, the one tied to a lens when that lens is chosen or detected, and the
// correction on screen as a preset for the presets panel to keep.
void MainWindow::ConnectPresets() {
    connect(Presets, &PresetsPanel::PresetChosen, this, [this](const Preset& preset) { ApplyPreset(preset); });
    connect(Presets, &PresetsPanel::Said, this, [this](const QString& text) { ShowPassingStatus(text); });
}

Preset MainWindow::CurrentAsPreset(const QString& name) const {
    Preset preset;
    preset.Name = name.toStdString();
    preset.Values = CurrentCorrections();
    if (CropControls->AutoCrop()) {
        preset.Crop = PresetCrop::Auto;
    } else if (PhotoLoaded()) {
        // The frame as the save would cut the photo, in fractions of the picture.
        const int width = CurrentPhoto->Width();
        const int height = CurrentPhoto->Height();
        const CropRect area = FrameCropFor(width, height);
        preset.Frame = FrameOf(area, width, height);
        const bool whole = area.Left == 0 && area.Top == 0 && area.Right == width && area.Bottom == height;
        preset.Crop = whole ? PresetCrop::Entire : PresetCrop::Frame;
    }
    return preset;
}

void MainWindow::ApplyPreset(const Preset& preset) {
    Corrections values = preset.Values;
    values.AutoCrop = preset.Crop == PresetCrop::Auto;
    std::optional<CropRect> frame;
    if (preset.Crop == PresetCrop::Frame && PhotoLoaded())
        frame = FrameCrop(preset.Frame, CurrentPhoto->Width(), CurrentPhoto->Height());
    ApplyingPreset = true;
    ApplyCorrections(values, frame);
    ApplyingPreset = false;
    Presets->ShowApplied(preset);
    ShowPassingStatus(QStringLiteral("Preset applied: ") + QString::fromStdString(preset.Name));
}

bool MainWindow::ApplyPresetForLens() {
    if (ApplyingPreset || UpdatingControls) return false;
    if (const std::optional<Preset> preset = Presets->PresetForLens(LensControls->LensNumber())) {
        ApplyPreset(*preset);
        return true;
    }
    Presets->LensChanged();
    return false;
}

// The rows and check boxes hold their fields as users count them; the other controls
// are each a field's own kind of control.
Corrections MainWindow::CurrentCorrections() const {
    Corrections v;
    CorrectionControls->WriteInto(v);
    CropControls->WriteInto(v);
    LensControls->WriteInto(v);
    if (CurrentPhoto) {
        v.ShiftX = CurrentPhoto->ShiftX;
        v.ShiftY = CurrentPhoto->ShiftY;
    }
    v.NearestPreview = Options().NearestPreview;
    return v;
}

CropRect MainWindow::CurrentFramePart() const {
    if (!PhotoLoaded()) return {};
    return FrameCropFor(CurrentPhoto->Width(), CurrentPhoto->Height());
}

std::string MainWindow::CurrentParameterSignature() const { return ParameterSignature(CurrentCorrections()); }

std::string MainWindow::CurrentSavedState() const { return SavedState(CurrentCorrections(), CurrentFramePart()); }

void MainWindow::SetUpdatingControls(bool updating) {
    UpdatingControls = updating;
    LensControls->HoldBackWarp(updating);
}

void MainWindow::RequestRefresh() {
    if (!UpdatingControls) RefreshPreview();
}

}  // namespace kelvaro
