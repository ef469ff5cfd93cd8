#pragma once
// "Process and save image": the choices for one save or one batch run. The
// dialog keeps them from one use to the next; each use renews the quality and the
// TIFF choices from the options' start values.

#include "ui/dialogs/FixedDialog.h"
#include "ui/dialogs/SaveChoices.h"
#include "ui/panels/JpgQualityControl.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kelvaro {

class SaveChoicesDialog : public FixedDialog {
public:
    explicit SaveChoicesDialog(QWidget* parent);

    // The options' start values: "As original" takes the photo's depth.
    void TakeDefaults(const SaveDefaults& defaults, bool source16Bit);
    // Shows the JPG quality, the TIFF choices, or both for a batch writing both kinds.
    void ShowPanelsFor(bool jpgOutput, bool tiffOutput);
    // The answers as the dialog holds them.
    SaveChoices Chosen() const;

    QGroupBox* SaveAreaGroup;
    QRadioButton* EntireImageRadio;  // "Entire image"
    QRadioButton* CroppedAreaRadio;  // "Cropped area"

    QWidget* JpgPanel;
    JpgQualityControl* Quality;
    QSlider* QualitySlider;  // Quality's own
    QSpinBox* QualityBox;    // Quality's own; the file gets its value

    QWidget* TiffPanel;
    QRadioButton* Bits8Radio;
    QRadioButton* Bits16Radio;
    QRadioButton* LzwRadio;
    QRadioButton* NoCompressionRadio;
    QButtonGroup* BitsGroup;
    QButtonGroup* CompressionGroup;

    QPushButton* OkButton;      // OK
    QPushButton* CancelButton;  // Cancel
};

}  // namespace kelvaro
