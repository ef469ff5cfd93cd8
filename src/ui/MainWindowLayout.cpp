// Building the main window's controls: the 40-pixel top bar, the preview with
// its crop frame bars, and the 254-pixel column of corrections.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ControlHelpers.h"
#include "ui/PreviewImage.h"
#include "ui/MainWindow.h"
#include "ui/ToolIcons.h"
#include "ui/WindowGeometry.h"

namespace kelvaro {

namespace {

// Shared width of the exact and integer value boxes, so column 2 of every correction grid has the
// same width whichever box type a row uses.
constexpr int kBoxWidth = 56;
// Width of the narrow stepping boxes; RowGrid also reserves it as the minimum width of column 3,
// so rows without a stepping box keep the same columns.
constexpr int kSteppingBoxWidth = 18;
// Each crop bar starts as an 8 by 8 square; its real position and length are set later, when the
// window is first shown.
constexpr int kCropBarThickness = 8;

// Sets the object name from a Latin-1 C string and returns the same pointer with its exact type,
// so a widget can be created, named and assigned in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Builds a horizontal slider with the symmetric range -limit to limit, starting at 0. For example,
// a limit of 9000 gives a range of -9000 to 9000.
QSlider* MakeTrack(QWidget* parent, const char* name, int limit) {
    auto* track = Named(new QSlider(Qt::Horizontal, parent), name);
    track->setRange(-limit, limit);
    track->setValue(0);
    return track;
}

// Builds a box with the range -limit to limit and two decimals, starting at 0. Its arrows move the
// value by the given step, for example 0.05.
QDoubleSpinBox* MakeExactBox(QWidget* parent, const char* name, double limit, double step) {
    auto* box = Named(new QDoubleSpinBox(parent), name);
    box->setDecimals(2);  // the slider's hundredths fit exactly
    box->setRange(-limit, limit);
    box->setSingleStep(step);
    box->setValue(0);
    box->setFixedWidth(kBoxWidth);
    return box;
}

// The narrow box beside the exact one: its arrows move the value by whole units.
QDoubleSpinBox* MakeSteppingBox(QWidget* parent, const char* name, double limit) {
    // Reuses MakeExactBox so that the range and the two decimals match the exact box beside it.
    // For example, a limit of 90 gives -90.00 to 90.00, with the arrows moving the value by 1.00.
    // The width is then narrowed from 56 to 18.
    QDoubleSpinBox* box = MakeExactBox(parent, name, limit, 1.0);
    box->setFixedWidth(kSteppingBoxWidth);
    return box;
}

// Integer counterpart of MakeExactBox, used for rows whose values are whole numbers. It has the
// same width, so it fits column 2 like an exact box.
QSpinBox* MakeIntegerBox(QWidget* parent, const char* name, int limit) {
    auto* box = Named(new QSpinBox(parent), name);
    box->setRange(-limit, limit);
    box->setValue(0);
    box->setFixedWidth(kBoxWidth);
    return box;
}

// Installs a grid on the group with five columns: caption, slider, box, stepping box and zero
// button. Column 1 is the only stretching column, so the slider takes all the spare width of the
// fixed-width right column.
QGridLayout* RowGrid(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(1, 1);
    // Boxes and zero buttons line up across groups even where a group has no stepping box.
    grid->setColumnMinimumWidth(3, kSteppingBoxWidth);
    return grid;
}

// One value row: label, slider, box, the stepping box where there is one, zero button.
void AddRow(QGridLayout* grid, QWidget* parent, const QString& caption, QSlider* track, QWidget* box,
            QWidget* steppingBox, QToolButton* zero) {
    // Uses the grid's current row count as the new row index, so each call adds a row below
    // whatever earlier calls, or the Projection choices layout, have already placed.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(track, row, 1);
    grid->addWidget(box, row, 2);
    // When there is no stepping box, column 3 stays empty but keeps the minimum width that RowGrid
    // reserved. This keeps the zero button in column 4 at the same x position in every group.
    if (steppingBox) grid->addWidget(steppingBox, row, 3);
    grid->addWidget(zero, row, 4);
}

// Flat tool button with an icon and a tooltip, fixed at 26 by 26 pixels. Auto-raise draws its
// border only while the pointer is over it.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    return button;
}

// The move buttons draw Qt's arrow glyph instead of an icon. The centre button in BuildCropAndMove
// is given the same 22 by 22 size, so the cross of buttons stays even.
QToolButton* MakeMoveButton(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* button = Named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setFixedSize(22, 22);
    return button;
}

// Auto-fill with the Window palette colour makes the bare frame paint as a solid grey block. The
// cursor passed in signals the drag direction: horizontal for the left and right bars, vertical
// for the top and bottom bars.
QFrame* MakeCropBar(QWidget* parent, const char* name, Qt::CursorShape cursor) {
    auto* bar = Named(new QFrame(parent), name);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(102, 102, 102));
    bar->setPalette(palette);
    bar->setCursor(cursor);
    bar->resize(kCropBarThickness, kCropBarThickness);
    return bar;
}

}  // namespace

// Creates every widget with the bar as its parent and installs the row layout last. The order of
// the addWidget calls sets the left-to-right order of the widgets.
void MainWindow::BuildTopBar(QWidget* bar) {
    LensCombo = Named(new QComboBox(bar), "LensCombo");
    LensCombo->setMaxVisibleItems(15);
    LensCombo->setFixedWidth(280);

    // The focal length box accepts 5 to 1000, starts at 18 and, like its unit label, begins
    // hidden.
    FocalBox = Named(new QSpinBox(bar), "FocalBox");
    FocalBox->setRange(5, 1000);
    FocalBox->setValue(18);
    FocalBox->setFixedWidth(58);
    FocalUnitLabel = Named(new QLabel(QStringLiteral("mm"), bar), "FocalUnitLabel");
    // Showing the focal box for a lens that needs it must not shift the bar.
    for (QWidget* w : {static_cast<QWidget*>(FocalBox), static_cast<QWidget*>(FocalUnitLabel)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        // Because the size policy keeps the size of hidden widgets, the layout already reserves
        // the space of the box and the label, so showing them later does not move anything.
        w->hide();
    }

    CameraCombo = Named(new QComboBox(bar), "CameraCombo");
    CameraCombo->setMaxVisibleItems(20);
    CameraCombo->setFixedWidth(250);
    // The camera combo starts disabled.
    CameraCombo->setEnabled(false);

    WarpLabel = Named(new QLabel(QStringLiteral("Warp"), bar), "WarpLabel");
    // The slider and the integer box both span -240 to 240, so neither can clamp a value the other
    // accepts.
    WarpSlider = MakeTrack(bar, "WarpSlider", 240);
    WarpSlider->setFixedWidth(130);
    WarpBox = MakeIntegerBox(bar, "WarpBox", 240);
    WarpZeroButton = MakeZeroButton(bar, QStringLiteral("WarpZeroButton"));

    GridButton = MakeToolButton(bar, "GridButton", GridIcon(), QStringLiteral("Show/hide grid"));
    // Checkable, so the grid button holds an on/off state instead of acting once per click.
    GridButton->setCheckable(true);
    OptionsButton = MakeToolButton(bar, "OptionsButton", OptionsIcon(), QStringLiteral("Options"));
    BatchButton = MakeToolButton(bar, "BatchButton", BatchIcon(), QStringLiteral("Batch processing"));
    // Starts disabled; UpdateProcessButtons enables it only when a photo is loaded and "After" is
    // chosen.
    BatchButton->setEnabled(false);
    AboutButton = MakeToolButton(bar, "AboutButton", AboutIcon(), QStringLiteral("About Kelvaro"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    row->addWidget(LensCombo);
    row->addWidget(FocalBox);
    row->addWidget(FocalUnitLabel);
    row->addWidget(CameraCombo);
    row->addSpacing(10);
    row->addWidget(WarpLabel);
    row->addWidget(WarpSlider);
    row->addWidget(WarpBox);
    row->addWidget(WarpZeroButton);
    // The stretch pushes the four tool buttons to the right edge of the bar, however wide the
    // window is.
    row->addStretch();
    for (QToolButton* b : {GridButton, OptionsButton, BatchButton, AboutButton}) row->addWidget(b);
}

// The bars are the window's own children laid over the preview, so their
// positions are window coordinates; they are placed at the first show.
void MainWindow::BuildPreviewArea() {
    // The canvas and the four bars are siblings, all children of the window. Because the bars are
    // created later and then raised, they stack above the canvas.
    PreviewCanvas = new PreviewImage(this);
    CropBarLeft = MakeCropBar(this, "CropBarLeft", Qt::SizeHorCursor);
    CropBarRight = MakeCropBar(this, "CropBarRight", Qt::SizeHorCursor);
    CropBarTop = MakeCropBar(this, "CropBarTop", Qt::SizeVerCursor);
    CropBarBottom = MakeCropBar(this, "CropBarBottom", Qt::SizeVerCursor);
    // Raising each bar keeps it drawn over the preview and makes it receive the mouse presses
    // there.
    for (QFrame* bar : {CropBarLeft, CropBarRight, CropBarTop, CropBarBottom}) bar->raise();
}

void MainWindow::BuildRightColumn() {
    // The width is fixed, so the window's spare width goes to the preview and not to the column.
    RightColumn = Named(new QWidget(this), "RightColumn");
    RightColumn->setFixedWidth(kRightColumnWidth);

    LoadButton = Named(new QPushButton(QStringLiteral("Load image"), RightColumn), "LoadButton");
    // The doubled ampersand shows as a single "&"; a single one would mark a keyboard mnemonic
    // instead.
    ProcessSaveButton = Named(new QPushButton(QStringLiteral("Process && save"), RightColumn), "ProcessSaveButton");
    // Starts disabled; UpdateProcessButtons enables it once a photo is loaded and "After" is
    // chosen.
    ProcessSaveButton->setEnabled(false);
    // This layout has no parent yet; addLayout below places it at the top of the column.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(LoadButton);
    buttons->addWidget(ProcessSaveButton);

    auto* column = new QVBoxLayout(RightColumn);
    column->setContentsMargins(3, 3, 3, 2);
    column->setSpacing(3);
    column->addLayout(buttons);
    // The groups are stacked top to bottom in the order of these calls.
    column->addWidget(BuildPreviewGroup());
    column->addWidget(BuildInitialCorrections());
    column->addWidget(BuildProjection());
    column->addWidget(BuildFinalCorrections());
    column->addWidget(BuildCropAndMove());
    // The stretch takes all the leftover height, so the status strip always sits at the bottom of
    // the column.
    column->addStretch();
    column->addWidget(BuildStatusStrip());
}

QGroupBox* MainWindow::BuildPreviewGroup() {
    auto* group = new QGroupBox(QStringLiteral("Preview"), RightColumn);
    BeforeRadio = Named(new QRadioButton(QStringLiteral("Before"), group), "BeforeRadio");
    AfterRadio = Named(new QRadioButton(QStringLiteral("After"), group), "AfterRadio");
    // With "Before" checked by default, ShowOrRenderPreview shows the photo as loaded and does not
    // render until "After" is chosen.
    BeforeRadio->setChecked(true);
    DefaultsButton = Named(new QPushButton(QStringLiteral("Default"), group), "DefaultsButton");
    DefaultsButton->setToolTip(QStringLiteral("Default settings"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(BeforeRadio);
    row->addWidget(AfterRadio);
    row->addStretch();
    row->addWidget(DefaultsButton);
    return group;
}

QGroupBox* MainWindow::BuildInitialCorrections() {
    auto* group = new QGroupBox(QStringLiteral("Initial corrections"), RightColumn);
    // The slider's ±9000 matches the box's ±90.00 at 100 slider steps per unit; for example,
    // slider 4525 corresponds to 45.25. The perspective rows below pair 1000 with 10 the same way.
    InitialRotationSlider = MakeTrack(group, "InitialRotationSlider", 9000);
    InitialRotationBox = MakeExactBox(group, "InitialRotationBox", 90, 0.05);
    InitialRotationStepBox = MakeSteppingBox(group, "InitialRotationStepBox", 90);
    InitialRotationZeroButton = MakeZeroButton(group, QStringLiteral("InitialRotationZeroButton"));
    PerspectiveVSlider = MakeTrack(group, "PerspectiveVSlider", 1000);
    PerspectiveVBox = MakeExactBox(group, "PerspectiveVBox", 10, 0.05);
    PerspectiveVStepBox = MakeSteppingBox(group, "PerspectiveVStepBox", 10);
    PerspectiveVZeroButton = MakeZeroButton(group, QStringLiteral("PerspectiveVZeroButton"));
    PerspectiveHSlider = MakeTrack(group, "PerspectiveHSlider", 1000);
    PerspectiveHBox = MakeExactBox(group, "PerspectiveHBox", 10, 0.05);
    PerspectiveHStepBox = MakeSteppingBox(group, "PerspectiveHStepBox", 10);
    PerspectiveHZeroButton = MakeZeroButton(group, QStringLiteral("PerspectiveHZeroButton"));

    QGridLayout* grid = RowGrid(group);
    AddRow(grid, group, QStringLiteral("Rotation"), InitialRotationSlider, InitialRotationBox, InitialRotationStepBox, InitialRotationZeroButton);
    AddRow(grid, group, QStringLiteral("Perspective V"), PerspectiveVSlider, PerspectiveVBox, PerspectiveVStepBox,
           PerspectiveVZeroButton);
    AddRow(grid, group, QStringLiteral("Perspective H"), PerspectiveHSlider, PerspectiveHBox, PerspectiveHStepBox,
           PerspectiveHZeroButton);
    return group;
}

QGroupBox* MainWindow::BuildProjection() {
    auto* group = new QGroupBox(QStringLiteral("Projection"), RightColumn);
    NoChangeRadio = Named(new QRadioButton(QStringLiteral("No change"), group), "NoChangeRadio");
    RectilinearRadio = Named(new QRadioButton(QStringLiteral("Rectilinear"), group), "RectilinearRadio");
    CylindricalVRadio = Named(new QRadioButton(QStringLiteral("Cylindrical V"), group), "CylindricalVRadio");
    CylindricalHRadio = Named(new QRadioButton(QStringLiteral("Cylindrical H"), group), "CylindricalHRadio");
    // Cylindrical V is the default projection. RefreshPreview enables Linear and Fit corners only
    // while one of the two cylindrical choices is checked.
    CylindricalVRadio->setChecked(true);
    LinearCheck = Named(new QCheckBox(QStringLiteral("Linear"), group), "LinearCheck");
    FitCornersCheck = Named(new QCheckBox(QStringLiteral("Fit corners"), group), "FitCornersCheck");
    LinearCheck->setChecked(true);
    FitCornersCheck->setChecked(true);

    // Whole-number rows: the slider and its integer box share the same range, ±15 here, and the
    // rows have no stepping box.
    CenterEdgesVSlider = MakeTrack(group, "CenterEdgesVSlider", 15);
    CenterEdgesVBox = MakeIntegerBox(group, "CenterEdgesVBox", 15);
    CenterEdgesVZeroButton = MakeZeroButton(group, QStringLiteral("CenterEdgesVZeroButton"));
    CenterEdgesHSlider = MakeTrack(group, "CenterEdgesHSlider", 15);
    CenterEdgesHBox = MakeIntegerBox(group, "CenterEdgesHBox", 15);
    CenterEdgesHZeroButton = MakeZeroButton(group, QStringLiteral("CenterEdgesHZeroButton"));
    SlimFatSlider = MakeTrack(group, "SlimFatSlider", 10);
    SlimFatBox = MakeIntegerBox(group, "SlimFatBox", 10);
    SlimFatZeroButton = MakeZeroButton(group, QStringLiteral("SlimFatZeroButton"));

    QGridLayout* grid = RowGrid(group);
    // Sub-grid for the four projection choices and two options, two to a row. It is placed in the
    // main grid spanning all five columns, above the value rows.
    auto* choices = new QGridLayout;
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setVerticalSpacing(0);
    choices->addWidget(NoChangeRadio, 0, 0);
    choices->addWidget(RectilinearRadio, 0, 1);
    choices->addWidget(CylindricalVRadio, 1, 0);
    choices->addWidget(CylindricalHRadio, 1, 1);
    choices->addWidget(LinearCheck, 2, 0);
    choices->addWidget(FitCornersCheck, 2, 1);
    grid->addLayout(choices, 0, 0, 1, 5);
    AddRow(grid, group, QStringLiteral("Center/edges V"), CenterEdgesVSlider, CenterEdgesVBox, nullptr, CenterEdgesVZeroButton);
    AddRow(grid, group, QStringLiteral("Center/edges H"), CenterEdgesHSlider, CenterEdgesHBox, nullptr, CenterEdgesHZeroButton);
    AddRow(grid, group, QStringLiteral("Slim/Fat"), SlimFatSlider, SlimFatBox, nullptr, SlimFatZeroButton);
    return group;
}

QGroupBox* MainWindow::BuildFinalCorrections() {
    auto* group = new QGroupBox(QStringLiteral("Final corrections"), RightColumn);
    FinalRotationSlider = MakeTrack(group, "FinalRotationSlider", 9000);
    FinalRotationBox = MakeExactBox(group, "FinalRotationBox", 90, 0.05);
    FinalRotationStepBox = MakeSteppingBox(group, "FinalRotationStepBox", 90);
    FinalRotationZeroButton = MakeZeroButton(group, QStringLiteral("FinalRotationZeroButton"));
    // All three distortion controls reach 15, so a value never gets pulled back
    // to a narrower range by one of them.
    DistortionSlider = MakeTrack(group, "DistortionSlider", 1500);
    // Distortion's exact box steps by 0.1, where the other exact boxes step by 0.05; its slider's
    // ±1500 keeps 100 steps per unit.
    DistortionBox = MakeExactBox(group, "DistortionBox", 15, 0.1);
    DistortionStepBox = MakeSteppingBox(group, "DistortionStepBox", 15);
    DistortionZeroButton = MakeZeroButton(group, QStringLiteral("DistortionZeroButton"));
    // The H/V ratio and Scale rows are whole-number rows, ±50 and ±80, with no stepping box.
    HVRatioSlider = MakeTrack(group, "HVRatioSlider", 50);
    HVRatioBox = MakeIntegerBox(group, "HVRatioBox", 50);
    HVRatioZeroButton = MakeZeroButton(group, QStringLiteral("HVRatioZeroButton"));
    ScaleSlider = MakeTrack(group, "ScaleSlider", 80);
    ScaleBox = MakeIntegerBox(group, "ScaleBox", 80);
    ScaleZeroButton = MakeZeroButton(group, QStringLiteral("ScaleZeroButton"));

    QGridLayout* grid = RowGrid(group);
    AddRow(grid, group, QStringLiteral("Rotation"), FinalRotationSlider, FinalRotationBox, FinalRotationStepBox, FinalRotationZeroButton);
    AddRow(grid, group, QStringLiteral("Distortion"), DistortionSlider, DistortionBox, DistortionStepBox,
           DistortionZeroButton);
    AddRow(grid, group, QStringLiteral("H/V ratio"), HVRatioSlider, HVRatioBox, nullptr, HVRatioZeroButton);
    AddRow(grid, group, QStringLiteral("Scale"), ScaleSlider, ScaleBox, nullptr, ScaleZeroButton);
    return group;
}

QWidget* MainWindow::BuildCropAndMove() {
    // The holder places the Crop and Move groups side by side within a single row of the column.
    auto* holder = new QWidget(RightColumn);

    auto* crop = new QGroupBox(QStringLiteral("Crop"), holder);
    // The ratio label starts with no text.
    CropRatioLabel = Named(new QLabel(crop), "CropRatioLabel");
    QFont ratioFont = CropRatioLabel->font();
    ratioFont.setBold(true);
    // A pixel size, not a point size, keeps this label at 16 pixels on any screen, so it fits the
    // narrow crop group.
    ratioFont.setPixelSize(16);
    CropRatioLabel->setFont(ratioFont);
    QPalette ratioPalette = CropRatioLabel->palette();
    ratioPalette.setColor(QPalette::WindowText, QColor(0, 0, 160));
    CropRatioLabel->setPalette(ratioPalette);
    AutoCropCheck = Named(new QCheckBox(QStringLiteral("Auto"), crop), "AutoCropCheck");
    // Auto crop starts checked.
    AutoCropCheck->setChecked(true);
    KeepProportionsCheck = Named(new QCheckBox(QStringLiteral("Keep proportions"), crop), "KeepProportionsCheck");
    ResetFrameButton = Named(new QToolButton(crop), "ResetFrameButton");
    ResetFrameButton->setIcon(FrameResetIcon());
    ResetFrameButton->setFixedSize(24, 24);
    auto* cropGrid = new QGridLayout(crop);
    cropGrid->setContentsMargins(4, 2, 4, 2);
    cropGrid->setVerticalSpacing(0);
    cropGrid->addWidget(AutoCropCheck, 0, 0);
    // Aligned right, the reset button sits at the top-right corner of the group, beside the Auto
    // checkbox.
    cropGrid->addWidget(ResetFrameButton, 0, 1, Qt::AlignRight);
    // Spans both columns, so the checkbox text is not squeezed by the reset button's column.
    cropGrid->addWidget(KeepProportionsCheck, 1, 0, 1, 2);
    cropGrid->addWidget(CropRatioLabel, 2, 0, 1, 2);

    auto* move = new QGroupBox(QStringLiteral("Move"), holder);
    MoveUpButton = MakeMoveButton(move, "MoveUpButton", Qt::UpArrow);
    MoveLeftButton = MakeMoveButton(move, "MoveLeftButton", Qt::LeftArrow);
    MoveRightButton = MakeMoveButton(move, "MoveRightButton", Qt::RightArrow);
    MoveDownButton = MakeMoveButton(move, "MoveDownButton", Qt::DownArrow);
    // The centre button shows an icon instead of an arrow, at the same 22 by 22 size as the
    // arrows.
    MoveCenterButton = Named(new QToolButton(move), "MoveCenterButton");
    MoveCenterButton->setIcon(CentreIcon());
    MoveCenterButton->setFixedSize(22, 22);
    auto* moveGrid = new QGridLayout(move);
    moveGrid->setContentsMargins(4, 2, 4, 2);
    moveGrid->setSpacing(0);
    // The five buttons form a plus shape in a 3 by 3 grid: up, down, left and right around the
    // centre at (1, 1). The grid's corners stay empty.
    moveGrid->addWidget(MoveUpButton, 0, 1);
    moveGrid->addWidget(MoveLeftButton, 1, 0);
    moveGrid->addWidget(MoveCenterButton, 1, 1);
    moveGrid->addWidget(MoveRightButton, 1, 2);
    moveGrid->addWidget(MoveDownButton, 2, 1);

    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // Stretch factor 1 gives Crop all the spare width; Move keeps the width of its buttons.
    row->addWidget(crop, 1);
    row->addWidget(move);
    return holder;
}

QWidget* MainWindow::BuildStatusStrip() {
    auto* strip = new QWidget(RightColumn);
    // Fixed height, so showing the progress bar in place of the status frame does not move the
    // groups above.
    strip->setFixedHeight(22);
    ProgressBar = Named(new QProgressBar(strip), "ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    // The range 0 to 100 matches the percentages sent through ProgressToBar.
    // RenderAndSaveWithProgress shows the bar while a save runs, and EndSaveDisplay hides it
    // again.
    ProgressBar->hide();
    StatusFrame = Named(new QFrame(strip), "StatusFrame");
    StatusFrame->setFrameShape(QFrame::StyledPanel);
    StatusFrame->setFrameShadow(QFrame::Sunken);
    // "No image" is the first status text.
    StatusLabel = Named(new QLabel(QStringLiteral("No image"), StatusFrame), "StatusLabel");
    auto* panelRow = new QHBoxLayout(StatusFrame);
    panelRow->setContentsMargins(4, 0, 4, 0);
    panelRow->addWidget(StatusLabel);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ProgressBar);
    row->addWidget(StatusFrame);
    return strip;
}

}  // namespace kelvaro
