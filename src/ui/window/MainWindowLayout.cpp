// Building the main window's controls: the 40-pixel top bar, the preview with
// its crop frame bars, and the column of corrections.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/panels/ControlHelpers.h"
#include "ui/panels/CorrectionsPanel.h"
#include "ui/panels/LensPanel.h"
#include "ui/panels/PresetsPanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/MainWindow.h"
#include "ui/panels/ToolIcons.h"
#include "ui/settings/WindowGeometry.h"

namespace kelvaro {

namespace {

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    return button;
}

QToolButton* MakeMoveButton(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* button = Named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setFixedSize(22, 22);
    return button;
}

}  // namespace

void MainWindow::BuildTopBar(QWidget* bar) {
    LensControls = Named(new LensPanel(bar, [this] { return CurrentCorrections(); }), "LensControls");

    Presets = Named(new PresetsPanel(
                        bar, Questions, [this](const QString& name) { return CurrentAsPreset(name); },
                        [this] { return LensControls->LensNumber(); }),
                    "PresetsPanel");

    GridButton = MakeToolButton(bar, "GridButton", GridIcon(), QStringLiteral("Show/hide grid"));
    GridButton->setCheckable(true);
    OptionsButton = MakeToolButton(bar, "OptionsButton", OptionsIcon(), QStringLiteral("Options"));
    BatchButton = MakeToolButton(bar, "BatchButton", BatchIcon(), QStringLiteral("Batch processing"));
    BatchButton->setEnabled(false);
    AboutButton = MakeToolButton(bar, "AboutButton", AboutIcon(), QStringLiteral("About Kelvaro"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    row->addWidget(LensControls);
    row->addSpacing(6);
    row->addWidget(Presets);
    row->addStretch();
    for (QToolButton* b : {GridButton, OptionsButton, BatchButton, AboutButton}) row->addWidget(b);
}

// The preview paints the crop frame over its picture; the frame is laid at the first show.
void MainWindow::BuildPreviewArea() {
    Preview = new PreviewView(this);
    Preview->SetBackground(PreviewBackground());
    CropFrame = &Preview->Frame();
}

void MainWindow::BuildRightColumn() {
    RightColumn = Named(new QWidget(this), "RightColumn");
    RightColumn->setFixedWidth(kRightColumnWidth);

    LoadButton = Named(new QPushButton(QStringLiteral("Load image"), RightColumn), "LoadButton");
    ProcessSaveButton = Named(new QPushButton(QStringLiteral("Process && save"), RightColumn), "ProcessSaveButton");
    ProcessSaveButton->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(LoadButton);
    buttons->addWidget(ProcessSaveButton);

    auto* column = new QVBoxLayout(RightColumn);
    column->setContentsMargins(3, 3, 3, 2);
    column->setSpacing(3);
    column->addLayout(buttons);
    column->addWidget(BuildPreviewGroup());
    CorrectionControls = new CorrectionsPanel(RightColumn);
    column->addWidget(CorrectionControls);
    column->addWidget(BuildCropAndMove());
    column->addStretch();
    Strip = new StatusStrip(RightColumn);
    column->addWidget(Strip);
}

QGroupBox* MainWindow::BuildPreviewGroup() {
    auto* group = new QGroupBox(QStringLiteral("Preview"), RightColumn);
    BeforeRadio = Named(new QRadioButton(QStringLiteral("Before"), group), "BeforeRadio");
    AfterRadio = Named(new QRadioButton(QStringLiteral("After"), group), "AfterRadio");
    BeforeRadio->setChecked(true);
    DefaultsButton = Named(new QPushButton(QStringLiteral("Default"), group), "DefaultsButton");
    DefaultsButton->setToolTip(QStringLiteral("Default settings"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(BeforeRadio);
    row->addWidget(AfterRadio);
    row->addStretch();
    ZoomButton = Named(new QToolButton(group), "ZoomButton");
    ZoomButton->setText(QStringLiteral("1:1"));
    ZoomButton->setCheckable(true);
    ZoomButton->setToolTip(
        QStringLiteral("Show the picture at full resolution (1); again, or 0, for the whole picture"));
    row->addWidget(ZoomButton);
    SplitButton = Named(new QToolButton(group), "SplitButton");
    SplitButton->setText(QStringLiteral("Before | After"));
    SplitButton->setCheckable(true);
    SplitButton->setToolTip(QStringLiteral("The photo and the correction side by side, split by a line you drag (S)"));
    row->addWidget(SplitButton);
    row->addWidget(DefaultsButton);
    return group;
}

QWidget* MainWindow::BuildCropAndMove() {
    auto* holder = new QWidget(RightColumn);

    auto* crop = new QGroupBox(QStringLiteral("Crop"), holder);
    CropRatioLabel = Named(new QLabel(crop), "CropRatioLabel");
    QFont ratioFont = CropRatioLabel->font();
    ratioFont.setBold(true);
    ratioFont.setPixelSize(16);
    CropRatioLabel->setFont(ratioFont);
    QPalette ratioPalette = CropRatioLabel->palette();
    ratioPalette.setColor(QPalette::WindowText, QColor(0, 0, 160));
    CropRatioLabel->setPalette(ratioPalette);
    CropFrame->ShowRatioIn(CropRatioLabel);
    auto* sizeLabel = Named(new QLabel(crop), "FrameSizeLabel");
    sizeLabel->setToolTip(QStringLiteral("The size of the frame's area in the result, in pixels"));
    CropFrame->ShowSizeIn(sizeLabel, [this] { return FrameResultSize(); });
    AutoCropCheck = CropChecks.Add(crop, "AutoCropCheck", CorrectionFieldNamed("auto-crop"));
    KeepProportionsCheck = CropChecks.Add(crop, "KeepProportionsCheck", CorrectionFieldNamed("keep-proportions"));
    AutoCropCheck->setToolTip(QStringLiteral("Place the crop frame over the corrected picture by itself"));
    KeepProportionsCheck->setToolTip(QStringLiteral("The automatic frame keeps the photo's width to height ratio"));
    CropRatioLabel->setToolTip(QStringLiteral("The frame's width to height ratio; its colour marks a standard ratio"));
    ResetFrameButton = Named(new QToolButton(crop), "ResetFrameButton");
    ResetFrameButton->setToolTip(QStringLiteral("Reset the crop frame"));
    ResetFrameButton->setIcon(FrameResetIcon());
    ResetFrameButton->setFixedSize(24, 24);
    auto* cropGrid = new QGridLayout(crop);
    cropGrid->setContentsMargins(4, 2, 4, 2);
    cropGrid->setVerticalSpacing(0);
    cropGrid->addWidget(AutoCropCheck, 0, 0, Qt::AlignLeft);
    cropGrid->addWidget(ResetFrameButton, 0, 1, Qt::AlignRight);
    cropGrid->addWidget(KeepProportionsCheck, 1, 0, 1, 2, Qt::AlignLeft);
    cropGrid->addWidget(CropRatioLabel, 2, 0);
    cropGrid->addWidget(sizeLabel, 2, 1, Qt::AlignRight | Qt::AlignVCenter);

    auto* move = new QGroupBox(QStringLiteral("Move"), holder);
    MoveUpButton = MakeMoveButton(move, "MoveUpButton", Qt::UpArrow);
    MoveLeftButton = MakeMoveButton(move, "MoveLeftButton", Qt::LeftArrow);
    MoveRightButton = MakeMoveButton(move, "MoveRightButton", Qt::RightArrow);
    MoveDownButton = MakeMoveButton(move, "MoveDownButton", Qt::DownArrow);
    MoveCenterButton = Named(new QToolButton(move), "MoveCenterButton");
    MoveCenterButton->setIcon(CentreIcon());
    MoveCenterButton->setFixedSize(22, 22);
    MoveUpButton->setToolTip(QStringLiteral("Move the picture up in the result"));
    MoveDownButton->setToolTip(QStringLiteral("Move the picture down in the result"));
    MoveLeftButton->setToolTip(QStringLiteral("Move the picture left in the result"));
    MoveRightButton->setToolTip(QStringLiteral("Move the picture right in the result"));
    MoveCenterButton->setToolTip(QStringLiteral("Centre the picture again"));
    auto* moveGrid = new QGridLayout(move);
    moveGrid->setContentsMargins(4, 2, 4, 2);
    moveGrid->setSpacing(0);
    moveGrid->addWidget(MoveUpButton, 0, 1);
    moveGrid->addWidget(MoveLeftButton, 1, 0);
    moveGrid->addWidget(MoveCenterButton, 1, 1);
    moveGrid->addWidget(MoveRightButton, 1, 2);
    moveGrid->addWidget(MoveDownButton, 2, 1);

    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(crop, 1);
    row->addWidget(move);
    return holder;
}

}  // namespace kelvaro
