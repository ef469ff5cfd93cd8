#pragma once
// The options dialog. Its controls are the live options that the preview, the
// crop frame and the save read, as one value, whenever they need them; it also owns
// the settings record and moves values between the record and the controls.

#include <functional>

#include "imageio/Status.h"
#include "ui/dialogs/FixedDialog.h"
#include "ui/dialogs/SaveChoices.h"
#include "ui/panels/JpgQualityControl.h"
#include "ui/preview/FrameRatio.h"
#include "presets/SettingsRecord.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kelvaro {

// The options as the window reads them; these start values hold until the options
// window exists.
struct WindowOptions {
    int GridLines = 20;
    bool SetLensFromPhotos = false;
    RatioChoices Ratios{true, true, true, false, false, false};
    bool NearestPreview = true;
    SaveDefaults Save;
};

class OptionsDialog : public FixedDialog {
public:
    explicit OptionsDialog(QWidget* parent);

    // Reads kelvaro.dat into the record and applies it; a missing file changes nothing.
    void LoadSettings(const QString& path);
    // Writes the whole record, bytes 500..1023 as they were read.
    Status SaveSettings(const QString& path) const;
    // Sets the controls from the record; a record without the magic changes nothing.
    void ApplySettings();
    // Rebuilds bytes 0..499 from the controls and the main window's lens choices.
    void CollectSettings();

    void OkClicked();      // OK
    void CancelClicked();  // Cancel
    void reject() override;

    // The options as the controls hold them now.
    WindowOptions Chosen() const;

    SettingsRecord Record;
    bool DetectLens = true;  // as last confirmed with OK
    // The main window's lens, camera, focal length and warp, for CollectSettings.
    std::function<LensChoices()> ReadLensChoices;

    QLabel* GridLabel;
    QSpinBox* GridSpacingBox;
    QLabel* FrameColourLabel;
    // Kept in kelvaro.ini: the settings file has no byte for it.
    QCheckBox* DetectLensCheck;
    QCheckBox* Ratio1x1Check;
    QCheckBox* Ratio3x2Check;
    QCheckBox* Ratio4x3Check;
    QCheckBox* Ratio16x9Check;
    QCheckBox* Ratio7x5Check;
    QCheckBox* Ratio5x4Check;
    JpgQualityControl* Quality;
    QSlider* QualitySlider;  // Quality's own
    QSpinBox* QualityBox;    // Quality's own
    QRadioButton* Bits8Radio;
    QRadioButton* Bits16Radio;
    QRadioButton* AsOriginalRadio;  // "As original"
    QRadioButton* LzwRadio;
    QRadioButton* NoCompressionRadio;
    QRadioButton* NearestRadio;
    QRadioButton* BicubicRadio;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    QButtonGroup* BitsGroup;
    QButtonGroup* CompressionGroup;
    QButtonGroup* InterpolationGroup;
};

}  // namespace kelvaro
