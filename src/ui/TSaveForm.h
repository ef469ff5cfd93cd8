#pragma once
// "Process and save image": the choices for one save or one batch run. The
// dialog keeps them from one use to the next; PrepareSaveForm (TForm1) renews
// the quality and the TIFF choices from the options each time.

#include "ui/FixedDialog.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kelvaro {

class TSaveForm : public FixedDialog {
public:
    explicit TSaveForm(QWidget* parent);

    void QualityTrackChange();
    void QualitySpinChange();
    // Shows the JPG quality or, for a TIFF output, the TIFF choices in its place.
    void ShowPanelFor(bool tiffOutput);

    QGroupBox* GroupSave;
    QRadioButton* RadioAll;   // "Entire image"
    QRadioButton* RadioCrop;  // "Cropped area"

    QWidget* PanelJpg;
    QSlider* QualityTrack;  // 80..100
    QSpinBox* QualitySpin;  // 50..100; the file gets this value

    QWidget* PanelTiff;
    QRadioButton* Radio8;
    QRadioButton* Radio16;
    QRadioButton* RadioLZW;
    QRadioButton* RadioNone;
    QButtonGroup* BitsGroup;
    QButtonGroup* CompressionGroup;

    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Cancel
};

}  // namespace kelvaro
