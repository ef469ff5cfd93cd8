/*
 * Builds the Crop and Move groups side by side, with the crop group taking the spare width. The
 * three crop checkboxes come from Checks, which also carries them to and from a Corrections
 * record. Every toggle of any of them greys or enables the two dependent boxes again and emits
 * AutoCropChanged. The move arrows and the centre button only emit signals: the panel keeps no
 * position of its own.
 */
#include "ui/panels/CropAndMovePanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/panels/ControlHelpers.h"
#include "ui/panels/FrameRatioChoice.h"
#include "ui/panels/ToolIcons.h"

namespace kelvaro {

namespace {

// Move buttons are a fixed 22 by 22, the same as the centre button, so the five make an even cross
// in the grid.
QToolButton* MakeMoveButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setFixedSize(22, 22);
    button->setToolTip(hint);
    return button;
}

}  // namespace

CropAndMovePanel::CropAndMovePanel(QWidget* parent) : QWidget(parent) {
    auto* crop = new QGroupBox(QStringLiteral("Crop"), this);
    // The ratio and size labels start empty; the panel only styles them, and RatioLabel and
    // SizeLabel hand them out to be filled.
    Ratio = Named(new QLabel(crop), "CropRatioLabel");
    QFont ratioFont = Ratio->font();
    ratioFont.setBold(true);
    ratioFont.setPixelSize(16);
    Ratio->setFont(ratioFont);
    QPalette ratioPalette = Ratio->palette();
    ratioPalette.setColor(QPalette::WindowText, QColor(0, 0, 160));
    Ratio->setPalette(ratioPalette);
    Ratio->setToolTip(QStringLiteral("The frame's width to height ratio; its colour marks a standard ratio"));
    Size = Named(new QLabel(crop), "FrameSizeLabel");
    Size->setToolTip(QStringLiteral("The size of the frame's area in the result, in pixels"));
    AutoCropCheck = Checks.Add(crop, "AutoCropCheck", CorrectionFieldNamed("auto-crop"));
    KeepProportionsCheck = Checks.Add(crop, "KeepProportionsCheck", CorrectionFieldNamed("keep-proportions"));
    InsideCheck = Checks.Add(crop, "CropInsideCheck", CorrectionFieldNamed("crop-inside"));
    AutoCropCheck->setToolTip(QStringLiteral("Place the crop frame over the corrected picture by itself"));
    InsideCheck->setToolTip(QStringLiteral(
        "The automatic frame is the largest one the photo covers wholly; without it, it may keep empty corners"));
    KeepProportionsCheck->setToolTip(QStringLiteral("The automatic frame keeps the photo's width to height ratio"));
    auto* resetFrame = Named(new QToolButton(crop), "ResetFrameButton");
    resetFrame->setToolTip(QStringLiteral("Reset the crop frame"));
    resetFrame->setIcon(FrameResetIcon());
    resetFrame->setFixedSize(24, 24);
    FixedRatio = new FrameRatioChoice(crop);
    auto* autoRow = new QHBoxLayout;
    autoRow->addWidget(AutoCropCheck);
    autoRow->addWidget(KeepProportionsCheck);
    autoRow->addStretch();
    auto* insideRow = new QHBoxLayout;
    insideRow->addWidget(InsideCheck);
    insideRow->addStretch();
    insideRow->addWidget(resetFrame);
    auto* ratioRow = new QHBoxLayout;
    ratioRow->setSpacing(4);
    // The ratio choice and the ratio sit on the left, and the stretch pushes the size to the right
    // edge.
    ratioRow->addWidget(FixedRatio);
    ratioRow->addWidget(Ratio);
    ratioRow->addStretch();
    ratioRow->addWidget(Size);
    auto* cropRows = new QVBoxLayout(crop);
    cropRows->setContentsMargins(4, 2, 4, 2);
    cropRows->setSpacing(0);
    for (QHBoxLayout* row : {autoRow, insideRow, ratioRow}) cropRows->addLayout(row);

    auto* move = new QGroupBox(QStringLiteral("Move"), this);
    auto* up = MakeMoveButton(move, "MoveUpButton", Qt::UpArrow, QStringLiteral("Move the picture up in the result"));
    auto* left =
        MakeMoveButton(move, "MoveLeftButton", Qt::LeftArrow, QStringLiteral("Move the picture left in the result"));
    auto* right =
        MakeMoveButton(move, "MoveRightButton", Qt::RightArrow, QStringLiteral("Move the picture right in the result"));
    auto* down =
        MakeMoveButton(move, "MoveDownButton", Qt::DownArrow, QStringLiteral("Move the picture down in the result"));
    auto* centre = Named(new QToolButton(move), "MoveCenterButton");
    centre->setIcon(CentreIcon());
    centre->setFixedSize(22, 22);
    centre->setToolTip(QStringLiteral("Centre the picture again"));
    auto* moveGrid = new QGridLayout(move);
    moveGrid->setContentsMargins(4, 2, 4, 2);
    moveGrid->setSpacing(0);
    // The grid is 3 by 3 with its corners empty: up at (0,1), then left, centre and right across
    // row 1, and down at (2,1).
    moveGrid->addWidget(up, 0, 1);
    moveGrid->addWidget(left, 1, 0);
    moveGrid->addWidget(centre, 1, 1);
    moveGrid->addWidget(right, 1, 2);
    moveGrid->addWidget(down, 2, 1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(crop, 1);
    row->addWidget(move);

    // ResetFrameClicked is relayed signal to signal; the panel does no work of its own for it.
    connect(resetFrame, &QToolButton::clicked, this, &CropAndMovePanel::ResetFrameClicked);
    // "Keep proportions" is the automatic frame's: greyed without it.
    for (QCheckBox* check : {AutoCropCheck, KeepProportionsCheck, InsideCheck}) {
        // This handler runs on a toggle of any of the three checks, so flipping Keep proportions
        // or Inside also reports AutoCropChanged. The enabled states are always worked out from
        // Auto alone.
        connect(check, &QCheckBox::toggled, this, [this] {
            KeepProportionsCheck->setEnabled(AutoCropCheck->isChecked());
            InsideCheck->setEnabled(AutoCropCheck->isChecked());
            emit AutoCropChanged();
        });
    }
    // Each click is one step: left (-1, 0), right (1, 0), up (0, -1), down (0, 1), so y grows
    // downward as on screen.
    connect(left, &QToolButton::clicked, this, [this] { emit MoveClicked(-1, 0); });
    connect(right, &QToolButton::clicked, this, [this] { emit MoveClicked(1, 0); });
    connect(up, &QToolButton::clicked, this, [this] { emit MoveClicked(0, -1); });
    connect(down, &QToolButton::clicked, this, [this] { emit MoveClicked(0, 1); });
    connect(centre, &QToolButton::clicked, this, &CropAndMovePanel::CentreClicked);
    connect(FixedRatio, &FrameRatioChoice::Changed, this, &CropAndMovePanel::FrameRatioChanged);
}

std::optional<double> CropAndMovePanel::LockedRatio(int photoWidth, int photoHeight) const {
    // The panel only forwards the photo size to the ratio choice and returns its answer.
    return FixedRatio->Locked(photoWidth, photoHeight);
}

void CropAndMovePanel::SetFrom(const Corrections& values) {
    // Checks raise their toggled handler only when a state actually changes, so a record that
    // leaves Auto as it is would not set the enabled states; they are set here from the record
    // instead.
    Checks.SetFrom(values);
    KeepProportionsCheck->setEnabled(values.AutoCrop);
    InsideCheck->setEnabled(values.AutoCrop);
}

// clear() empties only the text; the label keeps its bold font and colour.
void CropAndMovePanel::ClearRatio() { Ratio->clear(); }

bool CropAndMovePanel::AutoCrop() const { return AutoCropCheck->isChecked(); }

// Unchecking raises the toggle handler, which greys the two dependent boxes and emits
// AutoCropChanged; if Auto is already off, nothing happens.
void CropAndMovePanel::StopAutoCrop() { AutoCropCheck->setChecked(false); }

}  // namespace kelvaro
