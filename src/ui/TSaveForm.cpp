/*
 * Builds the save dialog. It has a choice between the entire image and the cropped area, a JPG
 * quality panel and a TIFF panel that share one place in the layout, and OK and Cancel. The
 * quality slider and spin box follow each other through QualityTrackChange and QualitySpinChange.
 * ShowPanelFor decides which of the two panels is visible. The values set here are only the
 * starting state of the controls.
 */
#include "ui/TSaveForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/ModalQuestions.h"

namespace kelvaro {

namespace {

// Creates a named radio button and puts it in a button group. The group decides which radios
// exclude one another. This matters in the TIFF box, where all four radios share one parent: the
// two groups split them into a bits pair and a compression pair.
QRadioButton* Radio(const QString& caption, const char* name, QWidget* parent, QButtonGroup* group) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    group->addButton(radio);
    return radio;
}

}  // namespace

TSaveForm::TSaveForm(QWidget* parent) : FixedDialog(parent, QStringLiteral("Process and save image")) {
    setObjectName(QStringLiteral("SaveForm"));

    GroupSave = new QGroupBox(QStringLiteral("Save"), this);
    auto* areaGroup = new QButtonGroup(this);
    RadioAll = Radio(QStringLiteral("Entire image"), "RadioAll", GroupSave, areaGroup);
    RadioCrop = Radio(QStringLiteral("Cropped area"), "RadioCrop", GroupSave, areaGroup);
    // Cropped area is chosen when the dialog is first built.
    RadioCrop->setChecked(true);
    auto* areaRow = new QHBoxLayout(GroupSave);
    areaRow->addWidget(RadioAll);
    areaRow->addWidget(RadioCrop);
    areaRow->addStretch();

    PanelJpg = new QWidget(this);
    PanelJpg->setObjectName(QStringLiteral("PanelJpg"));
    QualityTrack = new QSlider(Qt::Horizontal, PanelJpg);
    QualityTrack->setObjectName(QStringLiteral("QualityTrack"));
    // With a range of 80..100 and ticks every 10, the ticks fall at 80, 90 and 100, under the LOW,
    // MEDIUM and HIGH labels.
    QualityTrack->setRange(80, 100);
    QualityTrack->setValue(90);
    QualityTrack->setTickPosition(QSlider::TicksBelow);
    QualityTrack->setTickInterval(10);
    QualitySpin = new QSpinBox(PanelJpg);
    QualitySpin->setObjectName(QStringLiteral("QualitySpin"));
    // The spin reaches further down than the slider. Values from 50 to 79 can only be typed into
    // the spin, and the slider then rests at its lowest value, 80.
    QualitySpin->setRange(50, 100);
    QualitySpin->setValue(90);
    auto* marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("LOW"), PanelJpg));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("MEDIUM"), PanelJpg));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("HIGH"), PanelJpg));
    auto* jpgLayout = new QGridLayout(PanelJpg);
    jpgLayout->setContentsMargins(0, 0, 0, 0);
    // The caption spans both columns, the slider and spin share row 1, and the LOW/MEDIUM/HIGH
    // marks sit under the slider column only.
    jpgLayout->addWidget(new QLabel(QStringLiteral("Jpg quality"), PanelJpg), 0, 0, 1, 2);
    jpgLayout->addWidget(QualityTrack, 1, 0);
    jpgLayout->addWidget(QualitySpin, 1, 1);
    jpgLayout->addLayout(marks, 2, 0);

    PanelTiff = new QWidget(this);
    PanelTiff->setObjectName(QStringLiteral("PanelTiff"));
    auto* tiff = new QGroupBox(QStringLiteral("Tiff save settings"), PanelTiff);
    // Both groups are children of the dialog, so they live exactly as long as the dialog does.
    BitsGroup = new QButtonGroup(this);
    CompressionGroup = new QButtonGroup(this);
    Radio8 = Radio(QStringLiteral("8"), "Radio8", tiff, BitsGroup);
    Radio16 = Radio(QStringLiteral("16"), "Radio16", tiff, BitsGroup);
    RadioLZW = Radio(QStringLiteral("LZW"), "RadioLZW", tiff, CompressionGroup);
    RadioNone = Radio(QStringLiteral("None"), "RadioNone", tiff, CompressionGroup);
    Radio8->setChecked(true);
    RadioLZW->setChecked(true);
    auto* tiffLayout = new QGridLayout(tiff);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Bits"), tiff), 0, 0);
    tiffLayout->addWidget(Radio8, 0, 1);
    tiffLayout->addWidget(Radio16, 0, 2);
    tiffLayout->addWidget(new QLabel(QStringLiteral("Compression"), tiff), 1, 0);
    tiffLayout->addWidget(RadioLZW, 1, 1);
    tiffLayout->addWidget(RadioNone, 1, 2);
    auto* tiffPanelLayout = new QVBoxLayout(PanelTiff);
    tiffPanelLayout->setContentsMargins(0, 0, 0, 0);
    tiffPanelLayout->addWidget(tiff);
    // The TIFF panel starts hidden, so the dialog opens showing the JPG quality until ShowPanelFor
    // is called.
    PanelTiff->hide();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The two controls are linked both ways. Moving the slider sets the spin. The spin's handler
    // writes back to the slider with the slider's signals blocked, so the update cannot loop.
    connect(QualityTrack, &QSlider::valueChanged, this, [this] { QualityTrackChange(); });
    connect(QualitySpin, &QSpinBox::valueChanged, this, [this] { QualitySpinChange(); });

    // Both panels share one place; only one of them is shown.
    auto* choices = new QGridLayout;
    choices->addWidget(PanelJpg, 0, 0);
    // Both panels sit in cell (0,0). Together with SetFixedSize, this makes the dialog's size
    // follow whichever panel is shown.
    choices->addWidget(PanelTiff, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupSave);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Dragging the slider to 95 sets the spin to 95. If the spin already holds 95, the spin emits no
// signal.
void TSaveForm::QualityTrackChange() { QualitySpin->setValue(QualityTrack->value()); }

// The spin reaches down to 50 where the track stops at 80: the track shows its
// lowest mark, and its own change must not pull the spin up to it.
void TSaveForm::QualitySpinChange() {
    // The blocker stays in force until the end of the function. For example, typing 65 into the
    // spin clamps the slider to 80 silently, and the spin keeps 65.
    const QSignalBlocker quiet(QualityTrack);
    QualityTrack->setValue(QualitySpin->value());
}

// Exactly one panel is visible after each call: the TIFF panel when tiffOutput is true, otherwise
// the JPG panel.
void TSaveForm::ShowPanelFor(bool tiffOutput) {
    PanelJpg->setVisible(!tiffOutput);
    PanelTiff->setVisible(tiffOutput);
}

}  // namespace kelvaro
