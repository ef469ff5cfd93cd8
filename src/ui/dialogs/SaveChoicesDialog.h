#pragma once
// "Process and save image": the choices for one save or one batch run. The
// dialog keeps them from one use to the next; PrepareSaveChoices (MainWindow) renews
// the quality and the TIFF choices from the options each time.

#include "ui/dialogs/FixedDialog.h"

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

    void QualitySliderMoved();
    void QualityBoxChanged();
    // Shows the JPG quality or, for a TIFF output, the TIFF choices in its place.
    void ShowPanelFor(bool tiffOutput);

    QGroupBox* SaveAreaGroup;
    QRadioButton* EntireImageRadio;  // "Entire image"
    QRadioButton* CroppedAreaRadio;  // "Cropped area"

    QWidget* JpgPanel;
    QSlider* QualitySlider;  // 80..100
    QSpinBox* QualityBox;    // 50..100; the file gets this value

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
