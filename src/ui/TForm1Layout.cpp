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
#include "ui/TForm1.h"
#include "ui/ToolIcons.h"
#include "ui/WindowGeometry.h"

namespace kelvaro {

namespace {

// Fixed width of every exact and integer value box.
constexpr int kBoxWidth = 56;
// Width of the narrow stepping box. It is also reserved as column 3's minimum width in every group
// grid.
constexpr int kSteppingBoxWidth = 18;
// Only the bars' first 8×8 size; the frame reset and placement give them their real geometry.
constexpr int kCropBarThickness = 8;

// Sets the object name and returns the same pointer with its own type, so a widget is made, named
// and stored in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Every slider is symmetric about zero and starts at zero. Where a slider pairs with a two-decimal
// box, its limit is 100 times the box's: 9000 with 90, 1000 with 10, 1500 with 15.
QSlider* MakeTrack(QWidget* parent, const char* name, int limit) {
    auto* track = Named(new QSlider(Qt::Horizontal, parent), name);
    track->setRange(-limit, limit);
    track->setValue(0);
    return track;
}

// Shows two decimals over -limit..limit and starts at zero. `step` is what one arrow press adds.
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
    // The same box, with the same range and decimals, but with a step of 1.0 and the narrow width.
    QDoubleSpinBox* box = MakeExactBox(parent, name, limit, 1.0);
    box->setFixedWidth(kSteppingBoxWidth);
    return box;
}

// For whole-number settings; the integer box gets the same limit as its slider.
QSpinBox* MakeIntegerBox(QWidget* parent, const char* name, int limit) {
    auto* box = Named(new QSpinBox(parent), name);
    box->setRange(-limit, limit);
    box->setValue(0);
    box->setFixedWidth(kBoxWidth);
    return box;
}

// Column 1, the slider, takes all spare width. The margins and spacing stay small to fit the
// narrow column.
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
    // Each call appends a row below those already in the grid, so rows appear in call order.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(track, row, 1);
    grid->addWidget(box, row, 2);
    // Without a stepping box, column 3 stays empty, but its reserved width keeps the box and the
    // zero button aligned.
    if (steppingBox) grid->addWidget(steppingBox, row, 3);
    grid->addWidget(zero, row, 4);
}

// A 26×26 icon button with a hover hint, drawn flat until the mouse is over it.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    return button;
}

// The 22×22 arrow buttons of the move cross.
QToolButton* MakeMoveButton(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* button = Named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setFixedSize(22, 22);
    return button;
}

// Background filling makes the palette's Window colour paint the whole bar, which PaintBar relies
// on when it recolours the bars. The cursor shows the drag direction.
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

void TForm1::BuildTopBar(QWidget* bar) {
    // Holds 15 rows when open and is 280 pixels wide.
    ComboBox1 = Named(new QComboBox(bar), "ComboBox1");
    ComboBox1->setMaxVisibleItems(15);
    ComboBox1->setFixedWidth(280);

    FocalEdit = Named(new QSpinBox(bar), "FocalEdit");
    // Takes focal lengths from 5 to 1000 mm and starts at 18.
    FocalEdit->setRange(5, 1000);
    FocalEdit->setValue(18);
    FocalEdit->setFixedWidth(58);
    FocalLabel = Named(new QLabel(QStringLiteral("mm"), bar), "FocalLabel");
    // Showing the focal box for a lens that needs it must not shift the bar.
    for (QWidget* w : {static_cast<QWidget*>(FocalEdit), static_cast<QWidget*>(FocalLabel)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        // Both start hidden. Because they keep their space, ComboBox2 does not move when they
        // appear.
        w->hide();
    }

    ComboBox2 = Named(new QComboBox(bar), "ComboBox2");
    ComboBox2->setMaxVisibleItems(20);
    ComboBox2->setFixedWidth(250);
    // Starts disabled.
    ComboBox2->setEnabled(false);

    Label13 = Named(new QLabel(QStringLiteral("Warp"), bar), "Label13");
    // The warp slider and its integer box share the ±240 range.
    TrackWarp = MakeTrack(bar, "TrackWarp", 240);
    TrackWarp->setFixedWidth(130);
    SpinWarp = MakeIntegerBox(bar, "SpinWarp", 240);
    ZeroWarp = MakeZeroButton(bar, QStringLiteral("ZeroWarp"));

    GridButton = MakeToolButton(bar, "GridButton", GridIcon(), QStringLiteral("Show/hide grid"));
    // Checkable, so the button stays down while the grid is shown.
    GridButton->setCheckable(true);
    SpeedButton2 = MakeToolButton(bar, "SpeedButton2", OptionsIcon(), QStringLiteral("Options"));
    SpeedButton3 = MakeToolButton(bar, "SpeedButton3", BatchIcon(), QStringLiteral("Batch processing"));
    // Starts disabled; its click handler also does nothing without a loaded photo.
    SpeedButton3->setEnabled(false);
    ButtonAbout = MakeToolButton(bar, "ButtonAbout", AboutIcon(), QStringLiteral("About Kelvaro"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    row->addWidget(ComboBox1);
    row->addWidget(FocalEdit);
    row->addWidget(FocalLabel);
    row->addWidget(ComboBox2);
    row->addSpacing(10);
    row->addWidget(Label13);
    row->addWidget(TrackWarp);
    row->addWidget(SpinWarp);
    row->addWidget(ZeroWarp);
    // The stretch pushes the four tool buttons to the bar's right end.
    row->addStretch();
    for (QToolButton* b : {GridButton, SpeedButton2, SpeedButton3, ButtonAbout}) row->addWidget(b);
}

// The bars are the window's own children laid over the preview, so their
// positions are window coordinates; they are placed at the first show.
void TForm1::BuildPreviewArea() {
    // The bars are created after the preview with the window as their parent.
    Image1 = new PreviewImage(this);
    PanelLeft = MakeCropBar(this, "PanelLeft", Qt::SizeHorCursor);
    PanelRight = MakeCropBar(this, "PanelRight", Qt::SizeHorCursor);
    PanelTop = MakeCropBar(this, "PanelTop", Qt::SizeVerCursor);
    PanelBottom = MakeCropBar(this, "PanelBottom", Qt::SizeVerCursor);
    // Raising puts the bars above the preview among the window's children, so they are drawn over
    // it and get the mouse where they overlap.
    for (QFrame* bar : {PanelLeft, PanelRight, PanelTop, PanelBottom}) bar->raise();
}

void TForm1::BuildRightColumn() {
    // The fixed width keeps the column's size however the window is resized.
    RightColumn = Named(new QWidget(this), "RightColumn");
    RightColumn->setFixedWidth(kRightColumnWidth);

    BitBtn1 = Named(new QPushButton(QStringLiteral("Load image"), RightColumn), "BitBtn1");
    // The doubled ampersand shows as a literal "&" instead of marking a shortcut key.
    BitBtn2 = Named(new QPushButton(QStringLiteral("Process && save"), RightColumn), "BitBtn2");
    BitBtn2->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* column = new QVBoxLayout(RightColumn);
    column->setContentsMargins(3, 3, 3, 2);
    column->setSpacing(3);
    column->addLayout(buttons);
    column->addWidget(BuildPreviewGroup());
    column->addWidget(BuildInitialCorrections());
    column->addWidget(BuildProjection());
    column->addWidget(BuildFinalCorrections());
    column->addWidget(BuildCropAndMove());
    // The stretch takes the spare height, which keeps the status strip at the column's bottom.
    column->addStretch();
    column->addWidget(BuildStatusStrip());
}

QGroupBox* TForm1::BuildPreviewGroup() {
    auto* group = new QGroupBox(QStringLiteral("Preview"), RightColumn);
    RadioOriginal = Named(new QRadioButton(QStringLiteral("Before"), group), "RadioOriginal");
    RadioConverted = Named(new QRadioButton(QStringLiteral("After"), group), "RadioConverted");
    // "Before" is the preview choice at start.
    RadioOriginal->setChecked(true);
    RotateZeroButton7 = Named(new QPushButton(QStringLiteral("Default"), group), "RotateZeroButton7");
    RotateZeroButton7->setToolTip(QStringLiteral("Default settings"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(RadioOriginal);
    row->addWidget(RadioConverted);
    row->addStretch();
    row->addWidget(RotateZeroButton7);
    return group;
}

QGroupBox* TForm1::BuildInitialCorrections() {
    auto* group = new QGroupBox(QStringLiteral("Initial corrections"), RightColumn);
    // The slider counts hundredths of the ±90 range that RotateEdit shows, with arrow steps of
    // 0.05.
    RotationTrack = MakeTrack(group, "RotationTrack", 9000);
    RotateEdit = MakeExactBox(group, "RotateEdit", 90, 0.05);
    RotateEdit100 = MakeSteppingBox(group, "RotateEdit100", 90);
    RotateZeroButton = MakeZeroButton(group, QStringLiteral("RotateZeroButton"));
    // Both perspective rows use ±10 with steps of 0.05; their sliders reach ±1000.
    PerspectiveTrack = MakeTrack(group, "PerspectiveTrack", 1000);
    PerspectiveEdit = MakeExactBox(group, "PerspectiveEdit", 10, 0.05);
    PerspectiveEdit100 = MakeSteppingBox(group, "PerspectiveEdit100", 10);
    PerspectiveZeroButton3 = MakeZeroButton(group, QStringLiteral("PerspectiveZeroButton3"));
    PerspectiveTrackH = MakeTrack(group, "PerspectiveTrackH", 1000);
    PerspectiveEditH = MakeExactBox(group, "PerspectiveEditH", 10, 0.05);
    PerspectiveEditH100 = MakeSteppingBox(group, "PerspectiveEditH100", 10);
    PerspectiveZeroButton = MakeZeroButton(group, QStringLiteral("PerspectiveZeroButton"));

    QGridLayout* grid = RowGrid(group);
    AddRow(grid, group, QStringLiteral("Rotation"), RotationTrack, RotateEdit, RotateEdit100, RotateZeroButton);
    AddRow(grid, group, QStringLiteral("Perspective V"), PerspectiveTrack, PerspectiveEdit, PerspectiveEdit100,
           PerspectiveZeroButton3);
    AddRow(grid, group, QStringLiteral("Perspective H"), PerspectiveTrackH, PerspectiveEditH, PerspectiveEditH100,
           PerspectiveZeroButton);
    return group;
}

QGroupBox* TForm1::BuildProjection() {
    auto* group = new QGroupBox(QStringLiteral("Projection"), RightColumn);
    RadioNo = Named(new QRadioButton(QStringLiteral("No change"), group), "RadioNo");
    RadioRecti = Named(new QRadioButton(QStringLiteral("Rectilinear"), group), "RadioRecti");
    RadioCyliV = Named(new QRadioButton(QStringLiteral("Cylindrical V"), group), "RadioCyliV");
    RadioCyliH = Named(new QRadioButton(QStringLiteral("Cylindrical H"), group), "RadioCyliH");
    // Cylindrical V is the projection chosen at start, with both check boxes on.
    RadioCyliV->setChecked(true);
    CheckLinear = Named(new QCheckBox(QStringLiteral("Linear"), group), "CheckLinear");
    CheckCorners = Named(new QCheckBox(QStringLiteral("Fit corners"), group), "CheckCorners");
    CheckLinear->setChecked(true);
    CheckCorners->setChecked(true);

    // These three rows have whole-number boxes, so nullptr leaves their column 3 empty.
    TrackFiV = MakeTrack(group, "TrackFiV", 15);
    SpinFiV = MakeIntegerBox(group, "SpinFiV", 15);
    RotateZeroButton9 = MakeZeroButton(group, QStringLiteral("RotateZeroButton9"));
    TrackFiH = MakeTrack(group, "TrackFiH", 15);
    SpinFiH = MakeIntegerBox(group, "SpinFiH", 15);
    RotateZeroButton5 = MakeZeroButton(group, QStringLiteral("RotateZeroButton5"));
    TrackFat = MakeTrack(group, "TrackFat", 10);
    SpinFat = MakeIntegerBox(group, "SpinFat", 10);
    RotateZeroButton8 = MakeZeroButton(group, QStringLiteral("RotateZeroButton8"));

    QGridLayout* grid = RowGrid(group);
    auto* choices = new QGridLayout;
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setVerticalSpacing(0);
    choices->addWidget(RadioNo, 0, 0);
    choices->addWidget(RadioRecti, 0, 1);
    choices->addWidget(RadioCyliV, 1, 0);
    choices->addWidget(RadioCyliH, 1, 1);
    choices->addWidget(CheckLinear, 2, 0);
    choices->addWidget(CheckCorners, 2, 1);
    // The choices fill row 0 across all five columns, so the value rows come below them.
    grid->addLayout(choices, 0, 0, 1, 5);
    AddRow(grid, group, QStringLiteral("Center/edges V"), TrackFiV, SpinFiV, nullptr, RotateZeroButton9);
    AddRow(grid, group, QStringLiteral("Center/edges H"), TrackFiH, SpinFiH, nullptr, RotateZeroButton5);
    AddRow(grid, group, QStringLiteral("Slim/Fat"), TrackFat, SpinFat, nullptr, RotateZeroButton8);
    return group;
}

QGroupBox* TForm1::BuildFinalCorrections() {
    auto* group = new QGroupBox(QStringLiteral("Final corrections"), RightColumn);
    // The final rotation row uses the same ranges as the initial one.
    RotationTrackF = MakeTrack(group, "RotationTrackF", 9000);
    RotateEditF = MakeExactBox(group, "RotateEditF", 90, 0.05);
    RotateEdit100F = MakeSteppingBox(group, "RotateEdit100F", 90);
    RotateZeroButton1 = MakeZeroButton(group, QStringLiteral("RotateZeroButton1"));
    // All three distortion controls reach 15, so a value never gets pulled back
    // to a narrower range by one of them.
    DistortionTrack = MakeTrack(group, "DistortionTrack", 1500);
    // In this row, DistortionEdit100 is the exact box (step 0.1) and DistortionEdit is the
    // stepping box; the other rows name them the other way round.
    DistortionEdit100 = MakeExactBox(group, "DistortionEdit100", 15, 0.1);
    DistortionEdit = MakeSteppingBox(group, "DistortionEdit", 15);
    RotateZeroButton2 = MakeZeroButton(group, QStringLiteral("RotateZeroButton2"));
    // H/V ratio and Scale are whole numbers, ±50 and ±80, with no stepping box.
    TrackHV = MakeTrack(group, "TrackHV", 50);
    SpinHV = MakeIntegerBox(group, "SpinHV", 50);
    RotateZeroButton4 = MakeZeroButton(group, QStringLiteral("RotateZeroButton4"));
    TrackScale = MakeTrack(group, "TrackScale", 80);
    SpinScale = MakeIntegerBox(group, "SpinScale", 80);
    RotateZeroButton6 = MakeZeroButton(group, QStringLiteral("RotateZeroButton6"));

    QGridLayout* grid = RowGrid(group);
    AddRow(grid, group, QStringLiteral("Rotation"), RotationTrackF, RotateEditF, RotateEdit100F, RotateZeroButton1);
    AddRow(grid, group, QStringLiteral("Distortion"), DistortionTrack, DistortionEdit100, DistortionEdit,
           RotateZeroButton2);
    AddRow(grid, group, QStringLiteral("H/V ratio"), TrackHV, SpinHV, nullptr, RotateZeroButton4);
    AddRow(grid, group, QStringLiteral("Scale"), TrackScale, SpinScale, nullptr, RotateZeroButton6);
    return group;
}

QWidget* TForm1::BuildCropAndMove() {
    auto* holder = new QWidget(RightColumn);

    auto* crop = new QGroupBox(QStringLiteral("Crop"), holder);
    LabelCrop = Named(new QLabel(crop), "LabelCrop");
    // The bold 16-pixel dark blue label shows the opening's ratio. UpdateFrameRatio replaces its
    // text and may replace its colour.
    QFont ratioFont = LabelCrop->font();
    ratioFont.setBold(true);
    ratioFont.setPixelSize(16);
    LabelCrop->setFont(ratioFont);
    QPalette ratioPalette = LabelCrop->palette();
    ratioPalette.setColor(QPalette::WindowText, QColor(0, 0, 160));
    LabelCrop->setPalette(ratioPalette);
    CheckAuto = Named(new QCheckBox(QStringLiteral("Auto"), crop), "CheckAuto");
    // "Auto" starts checked.
    CheckAuto->setChecked(true);
    CheckOriginal = Named(new QCheckBox(QStringLiteral("Keep proportions"), crop), "CheckOriginal");
    SpeedButton1 = Named(new QToolButton(crop), "SpeedButton1");
    SpeedButton1->setIcon(FrameResetIcon());
    SpeedButton1->setFixedSize(24, 24);
    auto* cropGrid = new QGridLayout(crop);
    cropGrid->setContentsMargins(4, 2, 4, 2);
    cropGrid->setVerticalSpacing(0);
    cropGrid->addWidget(CheckAuto, 0, 0);
    cropGrid->addWidget(SpeedButton1, 0, 1, Qt::AlignRight);
    cropGrid->addWidget(CheckOriginal, 1, 0, 1, 2);
    cropGrid->addWidget(LabelCrop, 2, 0, 1, 2);

    auto* move = new QGroupBox(QStringLiteral("Move"), holder);
    ButtonUp = MakeMoveButton(move, "ButtonUp", Qt::UpArrow);
    ButtonLeft = MakeMoveButton(move, "ButtonLeft", Qt::LeftArrow);
    ButtonRight = MakeMoveButton(move, "ButtonRight", Qt::RightArrow);
    ButtonDown = MakeMoveButton(move, "ButtonDown", Qt::DownArrow);
    ButtonCenter = Named(new QToolButton(move), "ButtonCenter");
    ButtonCenter->setIcon(CentreIcon());
    ButtonCenter->setFixedSize(22, 22);
    auto* moveGrid = new QGridLayout(move);
    moveGrid->setContentsMargins(4, 2, 4, 2);
    moveGrid->setSpacing(0);
    // The arrows form a cross in a 3×3 grid around the centre button, with no spacing between
    // cells.
    moveGrid->addWidget(ButtonUp, 0, 1);
    moveGrid->addWidget(ButtonLeft, 1, 0);
    moveGrid->addWidget(ButtonCenter, 1, 1);
    moveGrid->addWidget(ButtonRight, 1, 2);
    moveGrid->addWidget(ButtonDown, 2, 1);

    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // The crop group takes the row's spare width, while the move group keeps its natural size.
    row->addWidget(crop, 1);
    row->addWidget(move);
    return holder;
}

QWidget* TForm1::BuildStatusStrip() {
    auto* strip = new QWidget(RightColumn);
    // The 22-pixel strip holds a hidden 0–100 progress bar beside a sunken panel with the status
    // label.
    strip->setFixedHeight(22);
    ProgressBar1 = Named(new QProgressBar(strip), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    Panel4 = Named(new QFrame(strip), "Panel4");
    Panel4->setFrameShape(QFrame::StyledPanel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Label1 = Named(new QLabel(QStringLiteral("No image"), Panel4), "Label1");
    auto* panelRow = new QHBoxLayout(Panel4);
    panelRow->setContentsMargins(4, 0, 4, 0);
    panelRow->addWidget(Label1);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ProgressBar1);
    row->addWidget(Panel4);
    return strip;
}

}  // namespace kelvaro
