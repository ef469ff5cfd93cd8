/*
 * Builds the options dialog and moves option values between its controls, the settings record and
 * an INI file. LoadSettings fills the record from the settings file, and ApplySettings copies its
 * bytes into the controls. OK runs CollectSettings to write the controls back into the record
 * before SaveSettings stores it, while Cancel reapplies the record to undo edits. The
 * lens-detection choice has no byte in the record, so it travels separately through the INI key
 * and the DetectLens field, and Chosen reads the controls directly whether or not they were
 * confirmed.
 */
#include "ui/dialogs/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/panels/ControlHelpers.h"
#include "ui/common/ModalQuestions.h"
#include "ui/settings/SettingsFile.h"
#include "ui/settings/WindowSettings.h"

namespace kelvaro {

namespace {

// Adding the radio to the group makes it exclusive with the other radios in that group.
QRadioButton* Radio(const QString& caption, QWidget* parent, QButtonGroup* group, bool checked = false) {
    auto* radio = new QRadioButton(caption, parent);
    group->addButton(radio);
    radio->setChecked(checked);
    return radio;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : FixedDialog(parent, QStringLiteral("Options")) {
    setObjectName(QStringLiteral("OptionsWindow"));

    GridLabel = new QLabel(QStringLiteral("Grid lines"), this);
    GridSpacingBox = new QSpinBox(this);
    // The range 3..100 matches the bounds ApplySettings accepts from the record, and it keeps the
    // value inside one byte for CollectSettings.
    GridSpacingBox->setRange(3, 100);
    GridSpacingBox->setValue(20);

    auto* crop = new QGroupBox(QStringLiteral("Crop"), this);
    FrameColourLabel = new QLabel(QStringLiteral("Change frame color for"), crop);
    Ratio1x1Check = new QCheckBox(QStringLiteral("1:1"), crop);
    Ratio3x2Check = new QCheckBox(QStringLiteral("3:2"), crop);
    Ratio4x3Check = new QCheckBox(QStringLiteral("4:3"), crop);
    Ratio16x9Check = new QCheckBox(QStringLiteral("16:9"), crop);
    Ratio7x5Check = new QCheckBox(QStringLiteral("7:5"), crop);
    Ratio5x4Check = new QCheckBox(QStringLiteral("5:4"), crop);
    // These three checked boxes match the first three true entries of WindowOptions' default
    // Ratios.
    for (QCheckBox* check : {Ratio1x1Check, Ratio3x2Check, Ratio4x3Check}) check->setChecked(true);
    auto* cropLayout = new QGridLayout(crop);
    cropLayout->addWidget(FrameColourLabel, 0, 0, 1, 2);
    cropLayout->addWidget(Ratio1x1Check, 1, 0);
    cropLayout->addWidget(Ratio3x2Check, 1, 1);
    cropLayout->addWidget(Ratio4x3Check, 2, 0);
    cropLayout->addWidget(Ratio16x9Check, 2, 1);
    cropLayout->addWidget(Ratio7x5Check, 3, 0);
    cropLayout->addWidget(Ratio5x4Check, 3, 1);

    auto* jpg = new QGroupBox(QStringLiteral("Default jpg quality"), this);
    Quality = new JpgQualityControl(jpg);
    QualitySlider = Quality->Slider;
    QualityBox = Quality->Box;
    auto* jpgLayout = new QVBoxLayout(jpg);
    jpgLayout->addWidget(Quality);

    auto* tiff = new QGroupBox(QStringLiteral("Tiff save settings"), this);
    BitsGroup = new QButtonGroup(this);
    CompressionGroup = new QButtonGroup(this);
    Bits8Radio = Radio(QStringLiteral("8"), tiff, BitsGroup);
    Bits16Radio = Radio(QStringLiteral("16"), tiff, BitsGroup);
    // As original and LZW here, like Nearest below, match the defaults in SaveDefaults and
    // WindowOptions.
    AsOriginalRadio = Radio(QStringLiteral("As original"), tiff, BitsGroup, true);
    LzwRadio = Radio(QStringLiteral("LZW"), tiff, CompressionGroup, true);
    NoCompressionRadio = Radio(QStringLiteral("None"), tiff, CompressionGroup);
    auto* tiffLayout = new QGridLayout(tiff);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Bits"), tiff), 0, 0);
    tiffLayout->addWidget(Bits8Radio, 0, 1);
    tiffLayout->addWidget(Bits16Radio, 0, 2);
    tiffLayout->addWidget(AsOriginalRadio, 0, 3);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Compression"), tiff), 1, 0);
    tiffLayout->addWidget(LzwRadio, 1, 1);
    tiffLayout->addWidget(NoCompressionRadio, 1, 2);

    auto* interpolation = new QGroupBox(QStringLiteral("Preview image interpolation"), this);
    InterpolationGroup = new QButtonGroup(this);
    NearestRadio = Radio(QStringLiteral("Nearest neighbour (fast)"), interpolation, InterpolationGroup, true);
    BicubicRadio = Radio(QStringLiteral("Bicubic (slower, but looks better)"), interpolation, InterpolationGroup);
    auto* interpolationLayout = new QVBoxLayout(interpolation);
    interpolationLayout->addWidget(NearestRadio);
    interpolationLayout->addWidget(BicubicRadio);

    DetectLensCheck = new QCheckBox(QStringLiteral("Set lens and camera from each photo"), this);
    DetectLensCheck->setObjectName(QStringLiteral("DetectLensCheck"));
    // DetectLens is already true from its member initialiser at this point, so the box starts
    // checked.
    DetectLensCheck->setChecked(DetectLens);
    DetectLensCheck->setToolTip(QStringLiteral(
        "On loading a photo, choose the lens, camera and focal length its EXIF data names, or a generic fisheye "
        "profile from the picture's shape"));

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OkButton->setDefault(true);

    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(GridLabel);
    gridRow->addWidget(GridSpacingBox);
    gridRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* left = new QVBoxLayout;
    left->addLayout(gridRow);
    left->addWidget(crop);
    left->addWidget(DetectLensCheck);
    left->addStretch();
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(jpg);
    right->addWidget(tiff);
    right->addWidget(interpolation);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    // At least the size it always had, and more where its texts need it in the font in use.
    setFixedSize(sizeHint().expandedTo(QSize(478, 268)));

    connect(OkButton, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClicked(); });
}

namespace {

const QString kDetectLensKey = QStringLiteral("Photos/SetLensAndCameraFromPhoto");

}  // namespace

void OptionsDialog::LoadSettings(const QString& path) {
    // The INI beside the settings file is read first, with true as the value when the key is
    // missing; the binary record follows and is applied only if it was read.
    DetectLens = QSettings(WindowSettingsPath(path), QSettings::IniFormat).value(kDetectLensKey, true).toBool();
    DetectLensCheck->setChecked(DetectLens);
    if (ReadSettingsFile(path, Record)) ApplySettings();
}

Status OptionsDialog::SaveSettings(const QString& path) const {
    // The temporary QSettings writes the key when it is destroyed at the end of this statement;
    // the returned status covers only the record file.
    QSettings(WindowSettingsPath(path), QSettings::IniFormat).setValue(kDetectLensKey, DetectLens);
    return WriteSettingsFile(path, Record);
}

void OptionsDialog::ApplySettings() {
    if (!Record.CarriesMagic()) return;
    const auto& b = Record.Bytes;
    namespace at = SettingsOffset;
    // Only a byte of exactly 1 checks a ratio box; 0 or any other value clears it.
    Ratio1x1Check->setChecked(b[at::Ratio1v1] == 1);
    Ratio3x2Check->setChecked(b[at::Ratio3v2] == 1);
    Ratio4x3Check->setChecked(b[at::Ratio4v3] == 1);
    Ratio16x9Check->setChecked(b[at::Ratio16v9] == 1);
    Ratio5x4Check->setChecked(b[at::Ratio5v4] == 1);
    Ratio7x5Check->setChecked(b[at::Ratio7v5] == 1);
    // An out-of-range byte keeps the current spacing, so on a first apply a 0 byte leaves the
    // start value of 20.
    if (b[at::GridLines] >= 3 && b[at::GridLines] <= 100) GridSpacingBox->setValue(b[at::GridLines]);
    if (b[at::JpgQuality] >= JpgQualityControl::kLowest && b[at::JpgQuality] <= JpgQualityControl::kHighest) {
        Quality->SetValue(b[at::JpgQuality]);
    }
    const int bits = b[at::TiffBits];
    // Bytes 8, 16 and 0 select 8, 16 and As original; any other value matches none of the entries.
    SetGroupStates(BitsGroup, {{Bits8Radio, bits == 8}, {Bits16Radio, bits == 16}, {AsOriginalRadio, bits == 0}});
    const int compression = b[at::TiffCompression];
    // Compression 0 is LZW and 1 is none; the interpolation byte below uses 0 for nearest and 1
    // for bicubic.
    SetGroupStates(CompressionGroup, {{LzwRadio, compression == 0}, {NoCompressionRadio, compression == 1}});
    const int interpolation = b[at::PreviewInterpolation];
    SetGroupStates(InterpolationGroup, {{NearestRadio, interpolation == 0}, {BicubicRadio, interpolation == 1}});
}

void OptionsDialog::CollectSettings() {
    // After the option area is cleared, each ratio flag is stored as 0 or 1, the form
    // ApplySettings tests for.
    Record.ClearOptionArea();
    auto& b = Record.Bytes;
    namespace at = SettingsOffset;
    b[at::Ratio1v1] = Ratio1x1Check->isChecked();
    b[at::Ratio3v2] = Ratio3x2Check->isChecked();
    b[at::Ratio4v3] = Ratio4x3Check->isChecked();
    b[at::Ratio16v9] = Ratio16x9Check->isChecked();
    b[at::Ratio5v4] = Ratio5x4Check->isChecked();
    b[at::Ratio7v5] = Ratio7x5Check->isChecked();
    b[at::GridLines] = static_cast<std::uint8_t>(GridSpacingBox->value());
    b[at::JpgQuality] = static_cast<std::uint8_t>(Quality->Value());
    // These mirror ApplySettings' codes; with no compression or interpolation radio checked, the
    // fallbacks write 1.
    b[at::TiffBits] = Bits8Radio->isChecked() ? 8 : Bits16Radio->isChecked() ? 16 : 0;
    b[at::TiffCompression] = LzwRadio->isChecked() ? 0 : 1;
    b[at::PreviewInterpolation] = NearestRadio->isChecked() ? 0 : 1;
    // Lens choices are stored only when the main window has supplied its reader, and only the low
    // byte of Warp fits the Warp field, so a warp of 300 is stored as 44.
    if (ReadLensChoices) {
        const LensChoices choices = ReadLensChoices();
        Record.StoreLensChoices(choices);
        b[at::Warp] = static_cast<std::uint8_t>(choices.Warp & 0xFF);
    }
}

void OptionsDialog::OkClicked() {
    // The record is rebuilt before the dialog ends, so a following SaveSettings writes what OK
    // confirmed; DetectLens changes only here.
    CollectSettings();
    DetectLens = DetectLensCheck->isChecked();
    Answer(DialogAnswer::Confirmed);
}

void OptionsDialog::CancelClicked() {
    // Reapplying the record undoes control edits made since the last OK, provided the record
    // carries the magic; the lens box is reset from DetectLens.
    ApplySettings();
    DetectLensCheck->setChecked(DetectLens);
    Answer(DialogAnswer::Cancelled);
}

// Escape and the title bar's close button answer like Cancel.
void OptionsDialog::reject() { CancelClicked(); }

WindowOptions OptionsDialog::Chosen() const {
    WindowOptions options;
    // Reads the controls, not the record, so while the dialog is open, unconfirmed edits are
    // included.
    options.GridLines = GridSpacingBox->value();
    options.SetLensFromPhotos = DetectLensCheck->isChecked();
    // Ratios are listed 1:1, 3:2, 4:3, 16:9, 5:4, 7:5, which puts 5:4 before 7:5, unlike the grid
    // layout.
    options.Ratios = {Ratio1x1Check->isChecked(),  Ratio3x2Check->isChecked(), Ratio4x3Check->isChecked(),
                      Ratio16x9Check->isChecked(), Ratio5x4Check->isChecked(), Ratio7x5Check->isChecked()};
    options.NearestPreview = NearestRadio->isChecked();
    options.Save.Quality = Quality->Value();
    // With no bits radio checked, the result is None, and with no compression radio checked, Lzw
    // is empty, so the save dialog shows neither as chosen.
    options.Save.Bits = AsOriginalRadio->isChecked() ? BitDepthDefault::AsOriginal
                        : Bits16Radio->isChecked()   ? BitDepthDefault::Sixteen
                        : Bits8Radio->isChecked()    ? BitDepthDefault::Eight
                                                     : BitDepthDefault::None;
    options.Save.Lzw = LzwRadio->isChecked()             ? std::optional<bool>(true)
                       : NoCompressionRadio->isChecked() ? std::optional<bool>(false)
                                                         : std::nullopt;
    return options;
}

}  // namespace kelvaro
