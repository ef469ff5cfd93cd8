/*
 * Runs the preset list and its action menu against the presets folder, which is read afresh on
 * every fill, choice and menu opening rather than kept in memory. Position 0 of the list is always
 * the no-preset entry, and every action treats a position above 0 as a chosen preset. Choosing an
 * entry reads its file and emits PresetChosen. The menu's actions write files, refill the list
 * with the resulting name selected, and report through Said or a warning. The last deleted preset
 * is held so it can be written back, and UpdateActions recomputes the menu's enabled and checked
 * states after each change.
 */
#include "ui/panels/PresetsPanel.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "presets/PresetFolder.h"
#include "ui/common/ModalQuestions.h"

namespace kelvaro {

namespace {

const QString kNoPreset = QStringLiteral("No preset");

}  // namespace

PresetsPanel::PresetsPanel(QWidget* parent, ModalQuestions& questions, std::function<Preset(const QString&)> current,
                           std::function<int()> lensNumber)
    : QWidget(parent), Questions(questions), Current(std::move(current)), LensNumber(std::move(lensNumber)) {
    PresetCombo = new QComboBox(this);
    PresetCombo->setObjectName(QStringLiteral("PresetCombo"));
    PresetCombo->setMaxVisibleItems(20);
    // The chosen preset's whole name shows, as long as the names are.
    PresetCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    PresetCombo->setMinimumContentsLength(8);
    // The list form of the popup, so the 20-item limit holds.
    PresetCombo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    PresetCombo->setToolTip(QStringLiteral("Presets: a correction kept under a name; choose one to apply it"));
    PresetActionsButton = new QToolButton(this);
    PresetActionsButton->setObjectName(QStringLiteral("PresetActionsButton"));
    PresetActionsButton->setText(QStringLiteral("Presets"));
    PresetActionsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PresetActionsButton->setPopupMode(QToolButton::InstantPopup);
    PresetActionsButton->setToolTip(
        QStringLiteral("Save the current correction as a preset, rename or delete the chosen one, or use it for "
                       "this lens"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(PresetCombo);
    row->addWidget(PresetActionsButton);

    auto* menu = new QMenu(PresetActionsButton);
    menu->setObjectName(QStringLiteral("PresetMenu"));
    menu->addAction(QStringLiteral("Save current as..."), this, [this] { SaveCurrent(); });
    RenameAction = menu->addAction(QStringLiteral("Rename..."), this, [this] { RenameChosen(); });
    DeleteAction = menu->addAction(QStringLiteral("Delete"), this, [this] { DeleteChosen(); });
    UseForLensAction = menu->addAction(QStringLiteral("Use for this lens"), this, [this] { ToggleUseForLens(); });
    UseForLensAction->setCheckable(true);
    menu->addSeparator();
    UndoDeleteAction = menu->addAction(QStringLiteral("Undo delete"), this, [this] { UndoDelete(); });
    UndoDeleteAction->setObjectName(QStringLiteral("UndoDeletePreset"));
    // Presets written meanwhile by kelvaro-cli show the next time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { FillList(PresetCombo->currentText()); });
    PresetActionsButton->setMenu(menu);
    // activated fires for user picks only, including a re-pick of the same entry. Picking "No
    // preset" applies nothing and only refreshes the menu.
    connect(PresetCombo, &QComboBox::activated, this, [this](int index) {
        if (index > 0) ChooseNamed(PresetCombo->itemText(index));
        UpdateActions();
    });
    // Starts with "No preset" selected.
    FillList(QString());
}

void PresetsPanel::FillList(const QString& chosen) {
    // Blocked so clearing and refilling raise no index signals.
    const QSignalBlocker quiet(PresetCombo);
    PresetCombo->clear();
    PresetCombo->addItem(kNoPreset);
    for (const std::string& name : ListPresets(PresetFolder())) PresetCombo->addItem(QString::fromStdString(name));
    const int at = PresetCombo->findText(chosen);
    // A name no longer in the folder, or an empty name, lands on "No preset".
    PresetCombo->setCurrentIndex(at > 0 ? at : 0);
    UpdateActions();
}

void PresetsPanel::Warn(const QString& text) { Questions.ShowMessage(window(), text, MessageKind::Warning); }

std::optional<Preset> PresetsPanel::ChosenPreset() {
    // Nothing chosen yields no preset and no warning; a file that cannot be read gives a warning.
    if (PresetCombo->currentIndex() <= 0) return std::nullopt;
    const PresetRead read = ReadNamedPreset(PresetFolder(), PresetCombo->currentText().toStdString());
    if (!read.Ok()) {
        Warn(QString::fromStdString(read.Error));
        return std::nullopt;
    }
    return read.Value;
}

void PresetsPanel::UpdateActions() {
    const bool chosen = PresetCombo->currentIndex() > 0;
    for (QAction* action : {RenameAction, DeleteAction, UseForLensAction}) action->setEnabled(chosen);
    // Undo is offered only while a deleted preset is held, and its text names that preset.
    UndoDeleteAction->setEnabled(Deleted.has_value());
    UndoDeleteAction->setText(Deleted
                                  ? QStringLiteral("Undo delete of \"%1\"").arg(QString::fromStdString(Deleted->Name))
                                  : QStringLiteral("Undo delete"));
    bool forThisLens = false;
    if (chosen) {
        const PresetRead read = ReadNamedPreset(PresetFolder(), PresetCombo->currentText().toStdString());
        // A preset that cannot be read shows as not tied.
        forThisLens = read.Ok() && read.Value.UseForLens == LensNumber();
    }
    UseForLensAction->setChecked(forThisLens);
}

void PresetsPanel::SaveCurrent() {
    // Suggests the chosen name, so saving over it needs only a confirmation; with nothing chosen
    // the field starts empty.
    const QString suggested = PresetCombo->currentIndex() > 0 ? PresetCombo->currentText() : QString();
    const QString name =
        Questions.AskText(window(), QStringLiteral("Save the current correction as the preset:"), suggested);
    // An empty answer saves nothing.
    if (name.isEmpty()) return;
    Preset preset = Current(name);
    // Saving over a preset keeps the lens it is used for.
    if (const PresetRead old = ReadNamedPreset(PresetFolder(), preset.Name); old.Ok())
        preset.UseForLens = old.Value.UseForLens;
    // The name is checked before writing, so only a valid name reaches SaveNamedPreset. Either
    // failure gives the same warning.
    Status saved = CheckPresetName(preset.Name);
    if (saved.Ok()) saved = SaveNamedPreset(PresetFolder(), preset);
    if (!saved.Ok()) {
        Warn(QStringLiteral("The preset was not saved.\n\n") + QString::fromStdString(saved.Error));
        return;
    }
    // Refilled so that a new name appears and is selected.
    FillList(name);
    emit Said(QStringLiteral("Preset saved: ") + name);
}

void PresetsPanel::RenameChosen() {
    if (PresetCombo->currentIndex() <= 0) return;
    const QString old = PresetCombo->currentText();
    const QString name = Questions.AskText(window(), QStringLiteral("New name of the preset:"), old);
    // An empty or unchanged name leaves the file alone.
    if (name.isEmpty() || name == old) return;
    const Status renamed = RenamePreset(PresetFolder(), old.toStdString(), name.toStdString());
    if (!renamed.Ok()) {
        Warn(QStringLiteral("The preset was not renamed.\n\n") + QString::fromStdString(renamed.Error));
        return;
    }
    FillList(name);
}

// The preset is read before it goes, so "Undo delete" can write it back as it was.
void PresetsPanel::DeleteChosen() {
    if (PresetCombo->currentIndex() <= 0) return;
    const QString name = PresetCombo->currentText();
    if (!Questions.Confirm(window(), QStringLiteral("Delete the preset \"%1\"?").arg(name), QStringLiteral("Delete")))
        return;
    // If reading fails but the delete works, the file is gone, the preset held for undo stays as
    // it was, and no status line is said.
    const PresetRead kept = ReadNamedPreset(PresetFolder(), name.toStdString());
    const Status deleted = DeletePreset(PresetFolder(), name.toStdString());
    if (!deleted.Ok()) {
        Warn(QStringLiteral("The preset was not deleted.\n\n") + QString::fromStdString(deleted.Error));
    } else if (kept.Ok()) {
        Deleted = kept.Value;
        emit Said(QStringLiteral("Preset deleted: ") + name + QStringLiteral(" (Presets, Undo delete)"));
    }
    // Refilled with nothing chosen, whether or not the delete worked.
    FillList(QString());
}

void PresetsPanel::UndoDelete() {
    if (!Deleted) return;
    // Refuses to overwrite a preset made under the same name since the delete.
    if (ReadNamedPreset(PresetFolder(), Deleted->Name).Ok()) {
        Warn(QStringLiteral("The preset was not restored: a preset of its name exists again."));
        return;
    }
    const Status saved = SaveNamedPreset(PresetFolder(), *Deleted);
    if (!saved.Ok()) {
        Warn(QStringLiteral("The preset was not restored.\n\n") + QString::fromStdString(saved.Error));
        return;
    }
    const QString name = QString::fromStdString(Deleted->Name);
    // Cleared only after the write succeeds, so a failed restore can be tried again.
    Deleted.reset();
    FillList(name);
    emit Said(QStringLiteral("Preset restored: ") + name);
}

// One preset per lens: tying this one unties any other from the lens.
void PresetsPanel::ToggleUseForLens() {
    // Re-read from the folder, so the tie is decided on the stored lens number.
    std::optional<Preset> preset = ChosenPreset();
    if (!preset) return;
    const int lens = LensNumber();
    // Example: with lens 3 in use and the preset holding 3, tie is false and the preset is written
    // with 0, untied. Holding any other number, it is tied to 3.
    const bool tie = preset->UseForLens != lens;
    Status saved = Status::Success();
    if (tie) {
        for (const std::string& name : ListPresets(PresetFolder())) {
            PresetRead other = ReadNamedPreset(PresetFolder(), name);
            // Skips unreadable files, the chosen preset itself and presets tied to another lens.
            if (!other.Ok() || name == preset->Name || other.Value.UseForLens != lens) continue;
            other.Value.UseForLens = 0;
            // Each untie is written, and only the first failure is kept.
            if (const Status untied = SaveNamedPreset(PresetFolder(), other.Value); saved.Ok()) saved = untied;
        }
    }
    preset->UseForLens = tie ? lens : 0;
    // The chosen preset is written even when an untie failed.
    if (const Status own = SaveNamedPreset(PresetFolder(), *preset); saved.Ok()) saved = own;
    // The first file that could not be written is said; the others were.
    if (!saved.Ok()) Warn(QString::fromStdString(saved.Error));
    UpdateActions();
}

void PresetsPanel::ChooseNamed(const QString& name) {
    const PresetRead read = ReadNamedPreset(PresetFolder(), name.toStdString());
    if (!read.Ok()) {
        Warn(QString::fromStdString(read.Error));
        // The file vanished or broke after the list was filled, so the list is refilled and
        // returns to "No preset".
        FillList(QString());
        return;
    }
    emit PresetChosen(read.Value);
}

std::optional<Preset> PresetsPanel::PresetForLens(int lensNumber) const {
    // Files are checked in ListPresets' order; if several are tied to the lens, the first one
    // wins.
    for (const std::string& name : ListPresets(PresetFolder())) {
        const PresetRead read = ReadNamedPreset(PresetFolder(), name);
        if (read.Ok() && read.Value.UseForLens == lensNumber) return read.Value;
    }
    return std::nullopt;
}

void PresetsPanel::ShowApplied(const Preset& preset) {
    {
        const QSignalBlocker quiet(PresetCombo);
        // findText gives -1 for a name not in the list, and max turns that into "No preset".
        // Blocked so no index signal goes out.
        PresetCombo->setCurrentIndex(std::max(0, PresetCombo->findText(QString::fromStdString(preset.Name))));
    }
    UpdateActions();
}

}  // namespace kelvaro
