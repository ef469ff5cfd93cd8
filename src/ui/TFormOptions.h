#pragma once
// The options dialog. Its controls are the live options that the preview, the
// crop frame and the save read whenever they need them; it also owns the
// settings record and moves values between the record and the controls.

#include <functional>

#include "imageio/Status.h"
#include "ui/FixedDialog.h"
#include "ui/SettingsRecord.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kelvaro {

class TFormOptions : public FixedDialog {
public:
    explicit TFormOptions(QWidget* parent);

    // Reads kelvaro.dat into the record and applies it; a missing file changes nothing.
    void LoadSettings(const QString& path);
    // Writes the whole record, bytes 500..1023 as they were read.
    Status SaveSettings(const QString& path) const;
    // Sets the controls from the record; a record without the magic changes nothing.
    void ApplySettings();
    // Rebuilds bytes 0..499 from the controls and the main window's lens choices.
    void CollectSettings();

    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel
    void QualityTrackChange();
    void QualitySpinChange();
    void reject() override;

    SettingsRecord Record;
    // The main window's lens, camera, focal length and warp, for CollectSettings.
    std::function<LensChoices()> ReadLensChoices;

    QLabel* LabelGrid;
    QSpinBox* SpinGrid;
    QLabel* LabelFrameColour;
    QCheckBox* Check1v1;
    QCheckBox* Check3v2;
    QCheckBox* Check4v3;
    QCheckBox* Check16v9;
    QCheckBox* Check7v5;
    QCheckBox* Check5v4;
    QSlider* QualityTrack;
    QSpinBox* QualitySpin;
    QRadioButton* Radio8;
    QRadioButton* Radio16;
    QRadioButton* RadioOriginal;  // "As original"
    QRadioButton* RadioLZW;
    QRadioButton* RadioNone;
    QRadioButton* RadioFast;
    QRadioButton* RadioSlow;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QButtonGroup* BitsGroup;
    QButtonGroup* CompressionGroup;
    QButtonGroup* InterpolationGroup;
};

}  // namespace kelvaro
