/*
 * Builds the main window's fixed layout and takes it through creation and its first show. It also
 * reads the correction settings straight off the controls. The constructor lays out the top bar
 * above the preview and right column, wires the controls and ends in FormCreate. FormShow, on the
 * first non-spontaneous show, loads settings, fits the window to the screen and restores lens,
 * camera and focal length. The Current* methods turn control values into the snapshots and
 * signature strings the engine compares.
 */
#include "ui/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "engine/EngineSetup.h"
#include "ui/ModalQuestions.h"
#include "ui/PreviewImage.h"
#include "ui/SettingsFile.h"
#include "ui/TFormAbout.h"
#include "ui/TFormOptions.h"
#include "ui/WindowGeometry.h"

namespace kelvaro {

TForm1::TForm1(ModalQuestions& questions, QWidget* parent) : QWidget(parent), Questions(questions) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kelvaro"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The designed size holds until SizeToScreen picks a size for the actual screen at the first
    // show.
    setFixedSize(kDesignedClientSize);

    auto* topBar = new QWidget(this);
    topBar->setFixedHeight(kTopBarHeight);
    BuildTopBar(topBar);
    BuildPreviewArea();
    BuildRightColumn();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Image1, 1);
    body->addWidget(RightColumn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addLayout(body, 1);

    // The list wrappers must exist before FormCreate, which hands them to StartEngine.
    LensList = std::make_unique<ComboChoiceList>(ComboBox1);
    CameraList = std::make_unique<ComboChoiceList>(ComboBox2);
    ConnectLensControls();
    ConnectAdjustments();
    ConnectPreviewControls();
    ConnectCropFrame();
    ConnectSaving();
    ConnectBatch();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    BeforePreview = QImage();
    QuickPreviewSize = QSize();
    AfterPreview = QImage();
    ProgramFolder = FolderWithSeparator(QCoreApplication::applicationDirPath());
    SettingsPath = SettingsFilePath(ProgramFolder);
    Lens = std::make_unique<TLens>();
    // This runs from the constructor, before CreateProgramWindows sets FormOptions, so the
    // snapshot has NearestPreview true. Lens must already exist here for its shifts to be read.
    StartEngine(*Lens, CurrentCorrections(), LensList.get(), CameraList.get());
    FirstShow = true;
    UpdatingControls = false;
    RefreshBlocked = false;
    LabelCrop->clear();
}

// Qt also reports a window coming back from the task bar as a show; only the
// program's own showing counts, or restoring would forget unsaved work.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TForm1::FormShow() {
    if (FirstShow) {
        FirstShow = false;
        // Without an options window the record keeps its defaults. Settings are read on the first
        // show only.
        if (FormOptions) FormOptions->LoadSettings(SettingsPath);
        const QScreen* display = screen();
        // Without a screen, a rectangle of the designed size at the origin is used.
        SizeToScreen(display ? display->geometry() : QRect(QPoint(0, 0), kDesignedClientSize));
        // This must follow SizeToScreen, whose layout activation gives Image1 the geometry that
        // the bars are placed on.
        LayCropFrameAroundPreview();

        // The focal length comes first so that the lens handler sees it.
        const SettingsRecord record = FormOptions ? FormOptions->Record : SettingsRecord{};
        FocalEdit->setValue(record.StoredFocalLength());
        // A position the list does not have (a damaged record) keeps the list's
        // own choice rather than selecting nothing.
        const int lens = record.Bytes[SettingsOffset::Lens];
        // For example, a stored lens position 9 with 5 entries in the list selects position 0.
        LensList->Select(lens < ComboBox1->count() ? lens : 0);
        ComboBox1Change();
        const int camera = record.Bytes[SettingsOffset::Camera];
        // An out-of-range camera keeps the list's current selection, whereas an out-of-range lens
        // falls back to 0.
        if (camera < ComboBox2->count()) CameraList->Select(camera);
        ComboBox2Change();
    }
    // Every show, not only the first, clears the canvas to the background colour.
    Image1->FillCanvas(PreviewBackground());
    // The state at this show is recorded in the engine as the saved one.
    Lens->SavedSignature = CurrentSavedState();
    if (!StartupPhoto.isEmpty()) {
        // After the show, so the window is on screen while the photo loads.
        const QString photo = std::exchange(StartupPhoto, QString());
        QTimer::singleShot(0, this, [this, photo] { LoadPhotoFile(photo); });
    }
}

void TForm1::SizeToScreen(const QRect& screen) {
    // Both sizes come from the screen's size. The position uses the full screen rectangle,
    // including its origin.
    const MainWindowSize size = ChooseMainWindowSize(screen.size());
    PreviewSize = size.PreviewSize;
    setFixedSize(size.ClientSize);
    move(MainWindowPosition(screen, size));
    // Applies the layout now, so that child geometry is current before LayCropFrameAroundPreview
    // reads it.
    layout()->activate();
}

void TForm1::LayCropFrameAroundPreview() {
    const QRect preview = Image1->geometry();
    // Each bar keeps its thickness, which is its crop margin, and lies along one preview edge. For
    // example, with a preview at x 0 and width 800 and a right bar 12 wide, the right bar sits at
    // x 788.
    PanelLeft->setGeometry(preview.left(), preview.top(), PanelLeft->width(), preview.height());
    PanelRight->setGeometry(preview.left() + preview.width() - PanelRight->width(), preview.top(),
                            PanelRight->width(), preview.height());
    PanelTop->setGeometry(preview.left(), preview.top(), preview.width(), PanelTop->height());
    PanelBottom->setGeometry(preview.left(), preview.top() + preview.height() - PanelBottom->height(),
                             preview.width(), PanelBottom->height());
}

ProjectionKind TForm1::SelectedProjection() const {
    // Checked in order: when none of the first three is checked, including when none at all is,
    // CylindricalV is returned.
    if (RadioNo->isChecked()) return ProjectionKind::NoChange;
    if (RadioRecti->isChecked()) return ProjectionKind::Rectilinear;
    if (RadioCyliH->isChecked()) return ProjectionKind::CylindricalH;
    return ProjectionKind::CylindricalV;
}

Corrections TForm1::CurrentCorrections() const {
    Corrections v;
    v.Rotation = RotateEdit->value();
    v.PerspectiveV = PerspectiveEdit->value();
    v.PerspectiveH = PerspectiveEditH->value();
    v.Projection = SelectedProjection();
    v.Linear = CheckLinear->isChecked();
    v.FitCorners = CheckCorners->isChecked();
    v.CenterEdgesH = SpinFiH->value();
    v.CenterEdgesV = SpinFiV->value();
    v.SlimFat = SpinFat->value();
    v.RotationFinal = RotateEditF->value();
    v.Distortion = DistortionEdit100->value();
    v.HV = SpinHV->value();
    v.Scale = SpinScale->value();
    v.AutoCrop = CheckAuto->isChecked();
    v.KeepProportions = CheckOriginal->isChecked();
    v.LensPosition = ComboBox1->currentIndex();
    v.CameraPosition = ComboBox2->currentIndex();
    v.FocalLength = FocalEdit->value();
    v.Warp = SpinWarp->value();
    // Before FormCreate builds Lens, the shifts keep the defaults of Corrections.
    if (Lens) {
        v.ShiftX = Lens->ShiftX;
        v.ShiftY = Lens->ShiftY;
    }
    // The options window is created after this one; until then its start value holds.
    v.NearestPreview = FormOptions ? FormOptions->RadioFast->isChecked() : true;
    return v;
}

CropMargins TForm1::CurrentCropMargins() const {
    return {PanelLeft->width(), PanelRight->width(), PanelTop->height(), PanelBottom->height()};
}

std::string TForm1::CurrentParameterSignature() const { return ParameterSignature(CurrentCorrections()); }

// Unlike the parameter signature, this one also covers the crop margins, so moving a bar changes
// it.
std::string TForm1::CurrentSavedState() const { return SavedState(CurrentCorrections(), CurrentCropMargins()); }

LensChoices TForm1::CurrentLensChoices() const {
    return {ComboBox1->currentIndex(), ComboBox2->currentIndex(), FocalEdit->value(), SpinWarp->value()};
}

void TForm1::RequestRefresh() {
    // Program code that sets controls raises UpdatingControls to suppress these refreshes, and
    // then refreshes once itself.
    if (!UpdatingControls) RadioOriginalChange();
}

void TForm1::SpeedButton2Click() {
    if (FormOptions) Questions.ShowModal(*FormOptions);
}

void TForm1::ButtonAboutClick() {
    if (!FormAbout) return;
    // The version text is joined to its prefix at compile time from KELVARO_VERSION.
    FormAbout->Label4->setText(QStringLiteral("v " KELVARO_VERSION));
    Questions.ShowModal(*FormAbout);
}

}  // namespace kelvaro
