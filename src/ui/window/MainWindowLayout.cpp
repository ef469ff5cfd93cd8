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
#include "ui/panels/CropAndMovePanel.h"
#include "ui/panels/CorrectionsPanel.h"
#include "ui/panels/LensPanel.h"
#include "ui/panels/PresetsPanel.h"
#include "ui/panels/ShootPanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/MainWindow.h"
#include "ui/panels/ToolIcons.h"
#include "ui/settings/WindowGeometry.h"

namespace kelvaro {

namespace {

// Each bar button gets its object name, icon and tooltip here, is drawn flat until hovered
// (auto-raise), and has a fixed 26 by 26 size so that all four line up alike.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    return button;
}

}  // namespace

void MainWindow::BuildTopBar(QWidget* bar) {
    // The callback reads CurrentCorrections on each call, and that reads CorrectionControls and
    // CropControls, which BuildRightColumn creates, so it must not run before that.
    LensControls = Named(new LensPanel(bar, [this] { return CurrentCorrections(); }), "LensControls");

    // The panel asks its questions through Questions, takes the correction on screen as a preset
    // by name through CurrentAsPreset, and reads the chosen lens number for presets tied to a
    // lens.
    Presets = Named(new PresetsPanel(
                        bar, Questions, [this](const QString& name) { return CurrentAsPreset(name); },
                        [this] { return LensControls->LensNumber(); }),
                    "PresetsPanel");

    GridButton = MakeToolButton(bar, "GridButton", GridIcon(), QStringLiteral("Show/hide grid"));
    // Checkable, so the button keeps its on or off state between clicks.
    GridButton->setCheckable(true);
    OptionsButton = MakeToolButton(bar, "OptionsButton", OptionsIcon(), QStringLiteral("Options"));
    BatchButton = MakeToolButton(bar, "BatchButton", BatchIcon(), QStringLiteral("Batch processing"));
    // Starts disabled; OpenBatch also returns at once while no photo is loaded.
    BatchButton->setEnabled(false);
    AboutButton = MakeToolButton(bar, "AboutButton", AboutIcon(), QStringLiteral("About Kelvaro"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    // Room to spare goes to the camera box, whose names are the longest.
    row->addWidget(LensControls, 1);
    row->addSpacing(6);
    row->addWidget(Presets);
    // The four tool buttons follow the presets in this order and take no stretch, so they keep
    // their 26-pixel size.
    for (QToolButton* b : {GridButton, OptionsButton, BatchButton, AboutButton}) row->addWidget(b);
}

// The preview paints the crop frame over its picture; the frame is laid at the first show.
void MainWindow::BuildPreviewArea() {
    Preview = new PreviewView(this);
    Preview->SetBackground(PreviewBackground());
    // CropFrame points at the frame the preview owns, so it stays valid only as long as Preview
    // does. This must run before BuildRightColumn, which passes the size and ratio labels to it.
    CropFrame = &Preview->Frame();
}

void MainWindow::BuildRightColumn() {
    RightColumn = Named(new QWidget(this), "RightColumn");
    RightColumn->setFixedWidth(kRightColumnWidth);

    LoadButton = Named(new QPushButton(QStringLiteral("Load image"), RightColumn), "LoadButton");
    // In Qt button text "&&" shows one ampersand, since a single "&" marks the shortcut letter.
    ProcessSaveButton = Named(new QPushButton(QStringLiteral("Process && save"), RightColumn), "ProcessSaveButton");
    // Starts disabled, like the batch button.
    ProcessSaveButton->setEnabled(false);
    // Has no parent of its own; the column takes it over when it is added below.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(LoadButton);
    buttons->addWidget(ProcessSaveButton);

    Shoot = new ShootPanel(RightColumn);

    auto* column = new QVBoxLayout(RightColumn);
    column->setContentsMargins(3, 3, 3, 2);
    column->setSpacing(2);
    column->addLayout(buttons);
    column->addWidget(Shoot);
    column->addWidget(BuildPreviewGroup());
    // ConnectAdjustments and CurrentCorrections reach this panel later, so it must exist before
    // either runs.
    CorrectionControls = new CorrectionsPanel(RightColumn);
    column->addWidget(CorrectionControls);
    CropControls = new CropAndMovePanel(RightColumn);
    CropFrame->ShowRatioIn(CropControls->RatioLabel());
    // The size label asks FrameResultSize each time, which gives an empty string while no photo is
    // loaded.
    CropFrame->ShowSizeIn(CropControls->SizeLabel(), [this] { return FrameResultSize(); });
    column->addWidget(CropControls);
    // The stretch keeps the status strip at the bottom of the column.
    column->addStretch();
    Strip = new StatusStrip(RightColumn);
    column->addWidget(Strip);
}

QGroupBox* MainWindow::BuildPreviewGroup() {
    auto* group = new QGroupBox(QStringLiteral("Preview"), RightColumn);
    // Both radios share the group as parent, so Qt makes them exclusive; "Before" is checked at
    // the start.
    BeforeRadio = Named(new QRadioButton(QStringLiteral("Before"), group), "BeforeRadio");
    AfterRadio = Named(new QRadioButton(QStringLiteral("After"), group), "AfterRadio");
    BeforeRadio->setChecked(true);
    // Created with the radios but added to the row last, after the zoom and split buttons.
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

}  // namespace kelvaro
