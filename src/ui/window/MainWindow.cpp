#include "ui/window/MainWindow.h"
#include "ui/window/PhotoLensDetection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "engine/EngineSetup.h"
#include "ui/common/ModalQuestions.h"
#include "ui/preview/PreviewView.h"
#include "ui/settings/SettingsFile.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/panels/CorrectionsPanel.h"
#include "ui/panels/CropAndMovePanel.h"
#include "ui/panels/LensPanel.h"
#include "ui/panels/ShootPanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/window/ResultWriter.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/window/PictureFocus.h"
#include "ui/settings/WindowGeometry.h"
#include "ui/settings/WindowSettings.h"

namespace kelvaro {

namespace {

// Size and place of the window, in kelvaro.ini beside the settings file.
const QString kGeometryKey = QStringLiteral("Window/Geometry");

}  // namespace

MainWindow::MainWindow(ModalQuestions& questions, QWidget* parent) : QWidget(parent), Questions(questions) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kelvaro"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(kDesignedWindowSize);
    CurrentPhoto = new PhotoDocument(this);

    auto* topBar = new QWidget(this);
    topBar->setFixedHeight(kTopBarHeight);
    BuildTopBar(topBar);
    BuildPreviewArea();
    BuildRightColumn();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Preview, 1);
    body->addWidget(RightColumn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addLayout(body, 1);

    connect(LensControls, &LensPanel::LensChanged, this, [this] { RefreshPreview(); });
    connect(LensControls, &LensPanel::LensPickedByUser, this, [this] { ApplyPresetForLens(); });
    connect(OptionsButton, &QToolButton::clicked, this, [this] { OpenOptions(); });
    connect(AboutButton, &QToolButton::clicked, this, [this] { OpenAbout(); });
    ConnectAdjustments();
    ConnectPreviewControls();
    ConnectCropFrame();
    ConnectSaving();
    ConnectBatch();
    ConnectPresets();
    ConnectZoomAndSplit();
    ConnectLensDetection();
    ConnectShoot();
    const WindowParts parts = Parts();
    new PictureFocus(*this, parts);
    ResetWindowState();
}

WindowParts MainWindow::Parts() const {
    WindowParts parts;
    for (CorrectionRow* row : CorrectionControls->Rows()) {
        for (QSlider* slider : row->findChildren<QSlider*>()) parts.Sliders.push_back(slider);
        for (QAbstractSpinBox* box : row->findChildren<QAbstractSpinBox*>()) parts.Boxes.push_back(box);
    }
    parts.Sliders.push_back(LensControls->WarpTrack());
    parts.Boxes.insert(parts.Boxes.end(), {LensControls->FocalLengthBox(), LensControls->WarpValueBox()});
    parts.Picture = Preview;
    parts.Load = LoadButton;
    parts.ProcessSave = ProcessSaveButton;
    parts.Batch = BatchButton;
    parts.Grid = GridButton;
    parts.Options = OptionsButton;
    parts.About = AboutButton;
    parts.Before = BeforeRadio;
    parts.After = AfterRadio;
    parts.Previous = Shoot->PreviousButton;
    parts.Next = Shoot->NextButton;
    parts.Copy = Shoot->CopyButton;
    parts.Paste = Shoot->PasteButton;
    return parts;
}

// The renders and the detection read the photo, the lens cache and the LensID
// reader: they end before any of these goes. Closing takes the keyboard from the
// box that holds it, and the parts listening to the boxes (undo ends the typing
// there) read the window then: they must while it is whole.
MainWindow::~MainWindow() {
    // A save still running reads the photo: it ends first, leaving no file behind.
    Writer->StopAndWait();
    StopRenders();
    Detection->Drop();
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void MainWindow::AttachDialogs(AboutDialog* about, OptionsDialog* options, SaveChoicesDialog* saveChoices,
                               UnsavedWorkDialog* unsavedWork, BatchDialog* batch) {
    AboutWindow = about;
    OptionsWindow = options;
    SaveChoicesWindow = saveChoices;
    UnsavedWorkQuestion = unsavedWork;
    BatchWindow = batch;
}

void MainWindow::ShowStatus(const QString& text) { Strip->Say(text); }

void MainWindow::ShowPassingStatus(const QString& text) {
    PassingStatusEdit = CurrentSavedState();
    Strip->SayForNow(text);
}

void MainWindow::ShowProgress(int percent) { Strip->ShowProgress(percent); }

void MainWindow::ResetWindowState() {
    BeforePreview = QImage();
    QuickPreviewSize = QSize();
    AfterPreview = QImage();
    ProgramFolder = FolderWithSeparator(QCoreApplication::applicationDirPath());
    SettingsPath = SettingsFilePath();
    LensControls->Start();
    FirstShow = true;
    SetUpdatingControls(false);
    CurrentActivity = WindowActivity::Idle;
    CropControls->ClearRatio();
}

// Qt also reports a window coming back from the task bar as a show; only the
// program's own showing counts, or restoring would forget unsaved work.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FirstShown();
}

void MainWindow::FirstShown() {
    if (FirstShow) {
        FirstShow = false;
        if (OptionsWindow) OptionsWindow->LoadSettings(SettingsFileToRead(ProgramFolder, SettingsPath));
        const QScreen* display = screen();
        SizeToScreen(display ? display->geometry() : QRect(QPoint(0, 0), kDesignedWindowSize));
        RestoreWindowGeometry();
        layout()->activate();
        SettledSize = size();
        CropFrame->LayAroundPreview();

        const SettingsRecord record = OptionsWindow ? OptionsWindow->Record : SettingsRecord{};
        LensControls->RestoreChoices(record.Bytes[SettingsOffset::Lens], record.Bytes[SettingsOffset::Camera],
                                     record.StoredFocalLength());
    }
    CurrentPhoto->MarkSaved(CurrentSavedState());
    if (!StartupPhoto.isEmpty()) {
        // After the show, so the window is on screen while the photo loads.
        const QString photo = std::exchange(StartupPhoto, QString());
        QTimer::singleShot(0, this, [this, photo] { LoadPhotoFile(photo); });
    }
}

void MainWindow::SizeToScreen(const QRect& screen) {
    const MainWindowSize size = ChooseMainWindowSize(screen.size());
    PreviewSideLength = size.PreviewSize;
    DesignedPreviewSide = size.PreviewSize;
    StartSize = size.WindowSize;
    // Smaller than it starts, down to what the controls need beside a preview of some
    // size: a 1280 x 720 screen holds it below the desktop's panel and the title bar.
    setMinimumSize(kSmallestWindowSize.expandedTo(layout()->minimumSize()));
    resize(size.WindowSize);
    move(MainWindowPosition(screen, size));
    layout()->activate();
}

LensChoices MainWindow::CurrentLensChoices() const { return LensControls->Choices(); }

const LensModel& MainWindow::Lens() const { return LensControls->Model(); }

WindowOptions MainWindow::Options() const { return OptionsWindow ? OptionsWindow->Chosen() : WindowOptions{}; }

void MainWindow::OpenOptions() {
    if (OptionsWindow) Questions.Ask(*OptionsWindow);
}

void MainWindow::OpenAbout() {
    if (AboutWindow) Questions.Ask(*AboutWindow);
}

void MainWindow::RestoreWindowGeometry() {
    const QByteArray geometry =
        QSettings(WindowSettingsPath(SettingsPath), QSettings::IniFormat).value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::SaveWindowGeometry() const {
    QSettings(WindowSettingsPath(SettingsPath), QSettings::IniFormat).setValue(kGeometryKey, saveGeometry());
}

}  // namespace kelvaro
