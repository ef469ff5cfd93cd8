/*
 * Builds the save-choices dialog: a save-area pair of radios, a JPG quality panel and a TIFF
 * panel, with OK and Cancel ending exec as Confirmed or Cancelled. Before each use, the caller
 * picks the panels with ShowPanelsFor and seeds the quality and TIFF radios with TakeDefaults;
 * afterwards, Chosen packs the controls into a SaveChoices. TakeDefaults never touches the area
 * choice, so it carries over from one use to the next.
 */
#include "ui/dialogs/SaveChoicesDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/common/ModalQuestions.h"
#include "ui/panels/ControlHelpers.h"

namespace kelvaro {

namespace {

QRadioButton* Radio(const QString& caption, const char* name, QWidget* parent, QButtonGroup* group) {
    auto* radio = new QRadioButton(caption, parent);
    // Each radio gets an object name, so it can be found by name with findChild.
    radio->setObjectName(QString::fromLatin1(name));
    group->addButton(radio);
    return radio;
}

}  // namespace

namespace {

// Room the title bar's own buttons (close, and a menu or icon) take beside the title.
constexpr int kTitleBarButtonsWidth = 110;

}  // namespace

SaveChoicesDialog::SaveChoicesDialog(QWidget* parent) : FixedDialog(parent, QStringLiteral("Process and save image")) {
    setObjectName(QStringLiteral("SaveChoicesWindow"));

    SaveAreaGroup = new QGroupBox(QStringLiteral("Save"), this);
    auto* areaGroup = new QButtonGroup(this);
    EntireImageRadio = Radio(QStringLiteral("Entire image"), "EntireImageRadio", SaveAreaGroup, areaGroup);
    CroppedAreaRadio = Radio(QStringLiteral("Cropped area"), "CroppedAreaRadio", SaveAreaGroup, areaGroup);
    // Cropped area starts checked, matching the CropToFrame default in SaveChoices.
    CroppedAreaRadio->setChecked(true);
    auto* areaRow = new QHBoxLayout(SaveAreaGroup);
    areaRow->addWidget(EntireImageRadio);
    areaRow->addWidget(CroppedAreaRadio);
    areaRow->addStretch();

    JpgPanel = new QWidget(this);
    JpgPanel->setObjectName(QStringLiteral("JpgPanel"));
    Quality = new JpgQualityControl(JpgPanel);
    QualitySlider = Quality->Slider;
    QualityBox = Quality->Box;
    auto* jpgLayout = new QVBoxLayout(JpgPanel);
    jpgLayout->setContentsMargins(0, 0, 0, 0);
    jpgLayout->addWidget(new QLabel(QStringLiteral("Jpg quality"), JpgPanel));
    jpgLayout->addWidget(Quality);

    TiffPanel = new QWidget(this);
    TiffPanel->setObjectName(QStringLiteral("TiffPanel"));
    auto* tiff = new QGroupBox(QStringLiteral("Tiff save settings"), TiffPanel);
    BitsGroup = new QButtonGroup(this);
    CompressionGroup = new QButtonGroup(this);
    Bits8Radio = Radio(QStringLiteral("8"), "Bits8Radio", tiff, BitsGroup);
    Bits16Radio = Radio(QStringLiteral("16"), "Bits16Radio", tiff, BitsGroup);
    LzwRadio = Radio(QStringLiteral("LZW"), "LzwRadio", tiff, CompressionGroup);
    NoCompressionRadio = Radio(QStringLiteral("None"), "NoCompressionRadio", tiff, CompressionGroup);
    // 8 bits and LZW are only start values; TakeDefaults overrides them.
    Bits8Radio->setChecked(true);
    LzwRadio->setChecked(true);
    auto* tiffLayout = new QGridLayout(tiff);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Bits"), tiff), 0, 0);
    tiffLayout->addWidget(Bits8Radio, 0, 1);
    tiffLayout->addWidget(Bits16Radio, 0, 2);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Compression"), tiff), 1, 0);
    tiffLayout->addWidget(LzwRadio, 1, 1);
    tiffLayout->addWidget(NoCompressionRadio, 1, 2);
    auto* tiffPanelLayout = new QVBoxLayout(TiffPanel);
    tiffPanelLayout->setContentsMargins(0, 0, 0, 0);
    tiffPanelLayout->addWidget(tiff);
    // Hidden until ShowPanelsFor asks for TIFF output, while the JPG panel starts shown.
    TiffPanel->hide();

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { Answer(DialogAnswer::Confirmed); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Answer(DialogAnswer::Cancelled); });

    // A batch writing both kinds shows both panels, one under the other.
    auto* choices = new QVBoxLayout;
    choices->addWidget(JpgPanel);
    choices->addWidget(TiffPanel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SaveAreaGroup);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    // The title bar shows the whole title beside its buttons; the window
    // manager's title font is unknown, so the window font, bold, stands in.
    QFont titleFont = font();
    titleFont.setBold(true);
    // The strut sets a minimum width of the title's advance plus the button allowance, so a
    // 200-pixel title gives 310 pixels.
    layout->addStrut(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarButtonsWidth);
    // SetFixedSize keeps the dialog at the layout's size hint, which changes as ShowPanelsFor
    // hides and shows panels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SaveChoicesDialog::ShowPanelsFor(bool jpgOutput, bool tiffOutput) {
    // Passing false twice hides both panels, leaving only the area choice and the buttons.
    JpgPanel->setVisible(jpgOutput);
    TiffPanel->setVisible(tiffOutput);
}

void SaveChoicesDialog::TakeDefaults(const SaveDefaults& defaults, bool source16Bit) {
    Quality->SetValue(defaults.Quality);
    const bool asOriginal = defaults.Bits == BitDepthDefault::AsOriginal;
    // As original follows the photo: a 16-bit source checks 16 and an 8-bit one checks 8, while
    // None checks neither.
    const bool eight = asOriginal ? !source16Bit : defaults.Bits == BitDepthDefault::Eight;
    const bool sixteen = asOriginal ? source16Bit : defaults.Bits == BitDepthDefault::Sixteen;
    SetGroupStates(BitsGroup, {{Bits8Radio, eight}, {Bits16Radio, sixteen}});
    // Comparing the optional with true or false gives false when it is empty, so an empty Lzw
    // checks neither radio.
    SetGroupStates(CompressionGroup, {{LzwRadio, defaults.Lzw == true}, {NoCompressionRadio, defaults.Lzw == false}});
}

SaveChoices SaveChoicesDialog::Chosen() const {
    // The fields follow the order of SaveChoices; the quality comes from the spin box, and with
    // neither TIFF radio checked, SixteenBit and Lzw are both false.
    return {CroppedAreaRadio->isChecked(), Bits16Radio->isChecked(), LzwRadio->isChecked(), QualityBox->value()};
}

}  // namespace kelvaro
