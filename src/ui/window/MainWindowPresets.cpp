// Presets as the window applies them: a preset's values and frame set as one
// undo step, the one tied to a lens when that lens is chosen or detected, and the
// correction on screen as a preset for the presets panel to keep.

#include <QCheckBox>

#include "ui/panels/LensPanel.h"
#include "ui/panels/PresetsPanel.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/window/MainWindow.h"

namespace kelvaro {

void MainWindow::ConnectPresets() {
    connect(Presets, &PresetsPanel::PresetChosen, this, [this](const Preset& preset) { ApplyPreset(preset); });
    connect(Presets, &PresetsPanel::Said, this, [this](const QString& text) { ShowStatus(text); });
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
    ShowStatus(QStringLiteral("Preset applied: ") + QString::fromStdString(preset.Name));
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

}  // namespace kelvaro
