/*
 * Builds the Options dialog and moves its choices to and from Record, a settings record held as
 * raw bytes. LoadSettings reads the file into Record and applies it to the controls only if the
 * read succeeded. OK copies the controls back into Record through CollectSettings, while Cancel
 * reapplies Record so that edits are undone. SaveSettings writes Record as it stands, so edits
 * reach the file only after OK. The JPG quality slider and spin box mirror each other.
 */
#include "ui/TFormOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/ControlHelpers.h"
#include "ui/ModalQuestions.h"
#include "ui/SettingsFile.h"

namespace kelvaro {

namespace {

// Each radio joins an exclusive button group before it is checked, so checking one unchecks its
// partners.
QRadioButton* Radio(const QString& caption, QWidget* parent, QButtonGroup* group, bool checked = false) {
    auto* radio = new QRadioButton(caption, parent);
    group->addButton(radio);
    radio->setChecked(checked);
    return radio;
}

}  // namespace

TFormOptions::TFormOptions(QWidget* parent) : FixedDialog(parent, QStringLiteral("Options")) {
    setObjectName(QStringLiteral("FormOptions"));
    setFixedSize(478, 268);

    LabelGrid = new QLabel(QStringLiteral("Grid lines"), this);
    SpinGrid = new QSpinBox(this);
    // The range 3 to 100 matches the check ApplySettings makes before taking a stored grid count.
    SpinGrid->setRange(3, 100);
    SpinGrid->setValue(20);

    auto* crop = new QGroupBox(QStringLiteral("Crop"), this);
    LabelFrameColour = new QLabel(QStringLiteral("Change frame color for"), crop);
    Check1v1 = new QCheckBox(QStringLiteral("1:1"), crop);
    Check3v2 = new QCheckBox(QStringLiteral("3:2"), crop);
    Check4v3 = new QCheckBox(QStringLiteral("4:3"), crop);
    Check16v9 = new QCheckBox(QStringLiteral("16:9"), crop);
    Check7v5 = new QCheckBox(QStringLiteral("7:5"), crop);
    Check5v4 = new QCheckBox(QStringLiteral("5:4"), crop);
    // By default 1:1, 3:2 and 4:3 are ticked and the other ratios are not.
    for (QCheckBox* check : {Check1v1, Check3v2, Check4v3}) check->setChecked(true);
    auto* cropLayout = new QGridLayout(crop);
    cropLayout->addWidget(LabelFrameColour, 0, 0, 1, 2);
    cropLayout->addWidget(Check1v1, 1, 0);
    cropLayout->addWidget(Check3v2, 1, 1);
    cropLayout->addWidget(Check4v3, 2, 0);
    cropLayout->addWidget(Check16v9, 2, 1);
    cropLayout->addWidget(Check7v5, 3, 0);
    cropLayout->addWidget(Check5v4, 3, 1);

    auto* jpg = new QGroupBox(QStringLiteral("Default jpg quality"), this);
    QualityTrack = new QSlider(Qt::Horizontal, jpg);
    // The slider and spin box share the range 80 to 100 and start at 90. A tick every 10 gives
    // marks at 80, 90 and 100.
    QualityTrack->setRange(80, 100);
    QualityTrack->setValue(90);
    QualityTrack->setTickPosition(QSlider::TicksBelow);
    QualityTrack->setTickInterval(10);
    QualitySpin = new QSpinBox(jpg);
    QualitySpin->setRange(80, 100);
    QualitySpin->setValue(90);
    auto* marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("LOW"), jpg));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("MEDIUM"), jpg));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("HIGH"), jpg));
    auto* jpgLayout = new QGridLayout(jpg);
    jpgLayout->addWidget(QualityTrack, 0, 0);
    jpgLayout->addWidget(QualitySpin, 0, 1);
    jpgLayout->addLayout(marks, 1, 0);

    auto* tiff = new QGroupBox(QStringLiteral("Tiff save settings"), this);
    BitsGroup = new QButtonGroup(this);
    CompressionGroup = new QButtonGroup(this);
    Radio8 = Radio(QStringLiteral("8"), tiff, BitsGroup);
    Radio16 = Radio(QStringLiteral("16"), tiff, BitsGroup);
    // The defaults are bits "As original", LZW compression and a nearest-neighbour preview.
    RadioOriginal = Radio(QStringLiteral("As original"), tiff, BitsGroup, true);
    RadioLZW = Radio(QStringLiteral("LZW"), tiff, CompressionGroup, true);
    RadioNone = Radio(QStringLiteral("None"), tiff, CompressionGroup);
    auto* tiffLayout = new QGridLayout(tiff);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Bits"), tiff), 0, 0);
    tiffLayout->addWidget(Radio8, 0, 1);
    tiffLayout->addWidget(Radio16, 0, 2);
    tiffLayout->addWidget(RadioOriginal, 0, 3);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Compression"), tiff), 1, 0);
    tiffLayout->addWidget(RadioLZW, 1, 1);
    tiffLayout->addWidget(RadioNone, 1, 2);

    auto* interpolation = new QGroupBox(QStringLiteral("Preview image interpolation"), this);
    InterpolationGroup = new QButtonGroup(this);
    RadioFast = Radio(QStringLiteral("Nearest neighbour (fast)"), interpolation, InterpolationGroup, true);
    RadioSlow = Radio(QStringLiteral("Bicubic (slower, but looks better)"), interpolation, InterpolationGroup);
    auto* interpolationLayout = new QVBoxLayout(interpolation);
    interpolationLayout->addWidget(RadioFast);
    interpolationLayout->addWidget(RadioSlow);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setDefault(true);

    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(LabelGrid);
    gridRow->addWidget(SpinGrid);
    gridRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* left = new QVBoxLayout;
    left->addLayout(gridRow);
    left->addWidget(crop);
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

    connect(QualityTrack, &QSlider::valueChanged, this, [this] { QualityTrackChange(); });
    connect(QualitySpin, &QSpinBox::valueChanged, this, [this] { QualitySpinChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TFormOptions::LoadSettings(const QString& path) {
    if (ReadSettingsFile(path, Record)) ApplySettings();
}

Status TFormOptions::SaveSettings(const QString& path) const { return WriteSettingsFile(path, Record); }

void TFormOptions::ApplySettings() {
    // A record for which CarriesMagic is false leaves every control at its current value.
    if (!Record.CarriesMagic()) return;
    const auto& b = Record.Bytes;
    namespace at = SettingsOffset;
    // Each ratio box is ticked only for a stored 1; any other byte unticks it.
    Check1v1->setChecked(b[at::Ratio1v1] == 1);
    Check3v2->setChecked(b[at::Ratio3v2] == 1);
    Check4v3->setChecked(b[at::Ratio4v3] == 1);
    Check16v9->setChecked(b[at::Ratio16v9] == 1);
    Check5v4->setChecked(b[at::Ratio5v4] == 1);
    Check7v5->setChecked(b[at::Ratio7v5] == 1);
    // An out-of-range count is ignored: a stored 2 or 150 leaves the spin box unchanged.
    if (b[at::GridLines] >= 3 && b[at::GridLines] <= 100) SpinGrid->setValue(b[at::GridLines]);
    // Values from 50 up are accepted, but both controls start at 80, so a stored 60 is clamped to
    // 80.
    if (b[at::JpgQuality] >= 50 && b[at::JpgQuality] <= 100) {
        QualitySpin->setValue(b[at::JpgQuality]);
        QualityTrack->setValue(b[at::JpgQuality]);
    }
    // A stored 8 picks 8 bits, 16 picks 16 and 0 picks "As original"; any other value passes false
    // for all three.
    const int bits = b[at::TiffBits];
    SetGroupStates(BitsGroup, {{Radio8, bits == 8}, {Radio16, bits == 16}, {RadioOriginal, bits == 0}});
    const int compression = b[at::TiffCompression];
    SetGroupStates(CompressionGroup, {{RadioLZW, compression == 0}, {RadioNone, compression == 1}});
    const int interpolation = b[at::PreviewInterpolation];
    SetGroupStates(InterpolationGroup, {{RadioFast, interpolation == 0}, {RadioSlow, interpolation == 1}});
}

void TFormOptions::CollectSettings() {
    // The option area is cleared first, then every option byte is rewritten from the controls.
    Record.ClearOptionArea();
    auto& b = Record.Bytes;
    namespace at = SettingsOffset;
    b[at::Ratio1v1] = Check1v1->isChecked();
    b[at::Ratio3v2] = Check3v2->isChecked();
    b[at::Ratio4v3] = Check4v3->isChecked();
    b[at::Ratio16v9] = Check16v9->isChecked();
    b[at::Ratio5v4] = Check5v4->isChecked();
    b[at::Ratio7v5] = Check7v5->isChecked();
    // The value fits a byte, since the grid range stops at 100.
    b[at::GridLines] = static_cast<std::uint8_t>(SpinGrid->value());
    b[at::JpgQuality] = static_cast<std::uint8_t>(QualitySpin->value());
    // These are the codes ApplySettings reads back: 8, 16 or 0 for bits, 0 or 1 for compression
    // and for interpolation.
    b[at::TiffBits] = Radio8->isChecked() ? 8 : Radio16->isChecked() ? 16 : 0;
    b[at::TiffCompression] = RadioLZW->isChecked() ? 0 : 1;
    b[at::PreviewInterpolation] = RadioFast->isChecked() ? 0 : 1;
    // Lens choices are stored only when ReadLensChoices has been set. The warp keeps only its low
    // 8 bits, so a warp of 300 is stored as 44.
    if (ReadLensChoices) {
        const LensChoices choices = ReadLensChoices();
        Record.StoreLensChoices(choices);
        b[at::Warp] = static_cast<std::uint8_t>(choices.Warp & 0xFF);
    }
}

void TFormOptions::BitBtn1Click() {
    CollectSettings();
    done(mrOk);
}

void TFormOptions::BitBtn2Click() {
    // Reapplying Record undoes any edits made since it was last loaded or collected.
    ApplySettings();
    done(mrCancel);
}

// Escape and the title bar's close button answer like Cancel.
void TFormOptions::reject() { BitBtn2Click(); }

// The mirroring ends after one round, because each control emits valueChanged only when its value
// actually changes.
void TFormOptions::QualityTrackChange() { QualitySpin->setValue(QualityTrack->value()); }

void TFormOptions::QualitySpinChange() { QualityTrack->setValue(QualitySpin->value()); }

}  // namespace kelvaro
