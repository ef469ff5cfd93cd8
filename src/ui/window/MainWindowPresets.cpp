// The "Presets" list beside the lens list: a correction kept under a name in
// the presets folder kelvaro-cli reads too. Choosing one applies it as one
// undo step; its menu saves the current correction as a preset, renames or
// deletes the chosen one, and ties it to the lens in use, so choosing or
// detecting that lens applies it.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "presets/PresetFolder.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/panels/LensPanel.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/ModalQuestions.h"
#include "ui/preview/PreviewView.h"

namespace kelvaro {

namespace {

const QString kNoPreset = QStringLiteral("No preset");

}  // namespace

void MainWindow::ConnectPresets() {
    auto* menu = new QMenu(PresetActionsButton);
    menu->setObjectName(QStringLiteral("PresetMenu"));
    SavePresetAction = menu->addAction(QStringLiteral("Save current as..."), this, [this] { SaveCurrentAsPreset(); });
    RenamePresetAction = menu->addAction(QStringLiteral("Rename..."), this, [this] { RenameChosenPreset(); });
    DeletePresetAction = menu->addAction(QStringLiteral("Delete"), this, [this] { DeleteChosenPreset(); });
    UseForLensAction = menu->addAction(QStringLiteral("Use for this lens"), this, [this] { ToggleUseForLens(); });
    UseForLensAction->setCheckable(true);
    // Presets written meanwhile by kelvaro-cli show the next time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { FillPresetList(PresetCombo->currentText()); });
    PresetActionsButton->setMenu(menu);
    connect(PresetCombo, &QComboBox::activated, this, [this](int index) {
        if (index > 0) ApplyNamedPreset(PresetCombo->itemText(index));
        UpdatePresetActions();
    });
    FillPresetList(QString());
}

void MainWindow::FillPresetList(const QString& chosen) {
    const QSignalBlocker quiet(PresetCombo);
    PresetCombo->clear();
    PresetCombo->addItem(kNoPreset);
    for (const std::string& name : ListPresets(PresetFolder())) PresetCombo->addItem(QString::fromStdString(name));
    const int at = PresetCombo->findText(chosen);
    PresetCombo->setCurrentIndex(at > 0 ? at : 0);
    UpdatePresetActions();
}

std::optional<Preset> MainWindow::ChosenPreset() {
    if (PresetCombo->currentIndex() <= 0) return std::nullopt;
    const PresetRead read = ReadNamedPreset(PresetFolder(), PresetCombo->currentText().toStdString());
    if (!read.ok()) {
        Questions.ShowMessage(this, QString::fromStdString(read.Error), MessageKind::Warning);
        return std::nullopt;
    }
    return read.Value;
}

void MainWindow::UpdatePresetActions() {
    const bool chosen = PresetCombo->currentIndex() > 0;
    for (QAction* action : {RenamePresetAction, DeletePresetAction, UseForLensAction}) action->setEnabled(chosen);
    bool forThisLens = false;
    if (chosen) {
        const PresetRead read = ReadNamedPreset(PresetFolder(), PresetCombo->currentText().toStdString());
        forThisLens = read.ok() && read.Value.UseForLens == LensControls->LensNumber();
    }
    UseForLensAction->setChecked(forThisLens);
}

Preset MainWindow::CurrentAsPreset(const QString& name) const {
    Preset preset;
    preset.Name = name.toStdString();
    preset.Values = CurrentCorrections();
    if (AutoCropCheck->isChecked()) {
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

void MainWindow::SaveCurrentAsPreset() {
    const QString suggested = PresetCombo->currentIndex() > 0 ? PresetCombo->currentText() : QString();
    const QString name =
        Questions.AskText(this, QStringLiteral("Save the current correction as the preset:"), suggested);
    if (name.isEmpty()) return;
    Preset preset = CurrentAsPreset(name);
    // Saving over a preset keeps the lens it is used for.
    if (const PresetRead old = ReadNamedPreset(PresetFolder(), preset.Name); old.ok())
        preset.UseForLens = old.Value.UseForLens;
    Status saved = CheckPresetName(preset.Name);
    if (saved.ok()) saved = SaveNamedPreset(PresetFolder(), preset);
    if (!saved.ok()) {
        Questions.ShowMessage(this,
                              QStringLiteral("The preset was not saved.\n\n") + QString::fromStdString(saved.error),
                              MessageKind::Warning);
        return;
    }
    FillPresetList(name);
    ShowStatus(QStringLiteral("Preset saved: ") + name);
}

void MainWindow::RenameChosenPreset() {
    if (PresetCombo->currentIndex() <= 0) return;
    const QString old = PresetCombo->currentText();
    const QString name = Questions.AskText(this, QStringLiteral("New name of the preset:"), old);
    if (name.isEmpty() || name == old) return;
    const Status renamed = RenamePreset(PresetFolder(), old.toStdString(), name.toStdString());
    if (!renamed.ok()) {
        Questions.ShowMessage(this,
                              QStringLiteral("The preset was not renamed.\n\n") + QString::fromStdString(renamed.error),
                              MessageKind::Warning);
        return;
    }
    FillPresetList(name);
}

void MainWindow::DeleteChosenPreset() {
    if (PresetCombo->currentIndex() <= 0) return;
    const Status deleted = DeletePreset(PresetFolder(), PresetCombo->currentText().toStdString());
    if (!deleted.ok())
        Questions.ShowMessage(this,
                              QStringLiteral("The preset was not deleted.\n\n") + QString::fromStdString(deleted.error),
                              MessageKind::Warning);
    FillPresetList(QString());
}

// One preset per lens: tying this one unties any other from the lens.
void MainWindow::ToggleUseForLens() {
    std::optional<Preset> preset = ChosenPreset();
    if (!preset) return;
    const int lens = LensControls->LensNumber();
    const bool tie = preset->UseForLens != lens;
    Status saved = Status::Success();
    if (tie) {
        for (const std::string& name : ListPresets(PresetFolder())) {
            PresetRead other = ReadNamedPreset(PresetFolder(), name);
            if (!other.ok() || name == preset->Name || other.Value.UseForLens != lens) continue;
            other.Value.UseForLens = 0;
            if (const Status untied = SaveNamedPreset(PresetFolder(), other.Value); saved.ok()) saved = untied;
        }
    }
    preset->UseForLens = tie ? lens : 0;
    if (const Status own = SaveNamedPreset(PresetFolder(), *preset); saved.ok()) saved = own;
    // The first file that could not be written is said; the others were.
    if (!saved.ok()) Questions.ShowMessage(this, QString::fromStdString(saved.error), MessageKind::Warning);
    UpdatePresetActions();
}

void MainWindow::ApplyNamedPreset(const QString& name) {
    const PresetRead read = ReadNamedPreset(PresetFolder(), name.toStdString());
    if (!read.ok()) {
        Questions.ShowMessage(this, QString::fromStdString(read.Error), MessageKind::Warning);
        FillPresetList(QString());
        return;
    }
    ApplyPreset(read.Value);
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
    const QSignalBlocker quiet(PresetCombo);
    PresetCombo->setCurrentIndex(std::max(0, PresetCombo->findText(QString::fromStdString(preset.Name))));
    UpdatePresetActions();
    ShowStatus(QStringLiteral("Preset applied: ") + QString::fromStdString(preset.Name));
}

bool MainWindow::ApplyPresetForLens() {
    if (ApplyingPreset || UpdatingControls) return false;
    const int lens = LensControls->LensNumber();
    for (const std::string& name : ListPresets(PresetFolder())) {
        const PresetRead read = ReadNamedPreset(PresetFolder(), name);
        if (!read.ok() || read.Value.UseForLens != lens) continue;
        ApplyPreset(read.Value);
        return true;
    }
    UpdatePresetActions();
    return false;
}

}  // namespace kelvaro
