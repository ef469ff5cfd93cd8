#pragma once
// The "Presets" list and its menu beside the lens: a correction kept under a name
// in the presets folder kelvaro-cli reads too. Choosing one hands it to the window
// to apply; the menu saves the window's correction as a preset, renames or deletes
// the chosen one, and ties it to the lens in use, so choosing or detecting that
// lens applies it.

#include <QWidget>
#include <functional>
#include <optional>

#include "presets/Preset.h"

class QAction;
class QComboBox;
class QToolButton;

namespace kelvaro {

class ModalQuestions;

class PresetsPanel : public QWidget {
    Q_OBJECT

public:
    // `current` gives the window's correction as a preset of a name; `lensNumber`
    // the lens in use.
    PresetsPanel(QWidget* parent, ModalQuestions& questions, std::function<Preset(const QString&)> current,
                 std::function<int()> lensNumber);

    // The preset tied to the lens, if one is.
    std::optional<Preset> PresetForLens(int lensNumber) const;
    // The list shows the applied preset as chosen.
    void ShowApplied(const Preset& preset);
    // The lens in use changed: "Use for this lens" follows it.
    void LensChanged() { UpdateActions(); }

signals:
    // The user chose a preset from the list.
    void PresetChosen(const Preset& preset);
    // A line for the status strip.
    void Said(const QString& text);

private:
    // The list refilled from the folder with `chosen` selected when it is there.
    void FillList(const QString& chosen);
    std::optional<Preset> ChosenPreset();
    void UpdateActions();
    void SaveCurrent();
    void RenameChosen();
    // Asks first; the preset deleted last can be written back by "Undo delete".
    void DeleteChosen();
    void UndoDelete();
    void ToggleUseForLens();
    void ChooseNamed(const QString& name);
    void Warn(const QString& text);

    ModalQuestions& Questions;
    std::function<Preset(const QString&)> Current;
    std::function<int()> LensNumber;
    QComboBox* PresetCombo;
    QToolButton* PresetActionsButton;
    QAction* RenameAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* UndoDeleteAction = nullptr;
    std::optional<Preset> Deleted;  // the preset deleted last, as it was
    QAction* UseForLensAction = nullptr;
};

}  // namespace kelvaro
