// The photo in the window: loading it (decoded at full size for the save, a
// preview-size copy for the screen), letting it go, and the question about its
// unsaved work before another photo replaces it or the window closes.

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <exception>
#include <future>

#include "engine/Render.h"
#include "imageio/BitmapOperations.h"
#include "imageio/EmbeddedIccProfile.h"
#include "imageio/PhotoLoader.h"
#include "imageio/TiffName.h"
#include "processing/DamagePolicy.h"
#include "ui/common/BusyCursor.h"
#include "ui/common/LocalFileName.h"
#include "ui/common/ModalQuestions.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/dialogs/UnsavedWorkDialog.h"
#include "ui/panels/StatusStrip.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewCopy.h"
#include "ui/preview/PreviewView.h"
#include "ui/preview/ScreenColours.h"
#include "ui/window/MainWindow.h"

#include "ui/settings/RecentPhotos.h"
#include "ui/settings/WindowSettings.h"
#include "ui/window/PhotoLensDetection.h"

namespace kelvaro {

// "Load image": the photo decoded at full size for the final render, a
// preview-size copy for the screen, the engine pointed at the pixels, and the
// per-photo state started afresh.
namespace {

constexpr int kQuickPassLongSide = 300;

// The largest of 8, 4 and 2 that leaves the picture enough for the preview to be rendered from.
int PreviewReductionFactor(int pictureLongSide, int previewLongSide) {
    for (const int factor : {8, 4, 2})
        if (EnoughForPreview((pictureLongSide + factor - 1) / factor, previewLongSide)) return factor;
    return 1;
}

// Cameras write JPG and TIF in capitals; the desktop's file chooser may
// compare letter case, so both spellings are listed.
const QString kOpenFilter = QStringLiteral("JPG and TIFF images (*.jpg *.jpeg *.tif *.tiff *.JPG *.JPEG *.TIF *.TIFF)");

}  // namespace

void MainWindow::ChooseAndLoadPhoto() { OpenPhoto(QString()); }

// The next photo is most likely beside the last one, also the last one of an earlier run.
QString MainWindow::ChooserFolder() const {
    if (!LastPhotoFolder.isEmpty()) return LastPhotoFolder;
    for (const QString& photo : RecentPhotos(WindowSettingsPath(SettingsPath)).List())
        if (QFileInfo(photo).absoluteDir().exists()) return QFileInfo(photo).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void MainWindow::OpenPhoto(const QString& chosen) { OpenPhotoThen(chosen, {}); }

void MainWindow::OpenPhotoThen(const QString& chosen, std::function<void()> loaded) {
    if (CurrentActivity == WindowActivity::Saving || CurrentActivity == WindowActivity::Batch) return;
    if (UnsavedWork()) {
        const DialogAnswer answer = AskAboutUnsavedWork();
        // "Save" goes on to the load once the result is written; a failed or
        // cancelled save keeps the photo and its work.
        if (answer == DialogAnswer::Confirmed) {
            SaveAfterQuestion([this, chosen, loaded] { OpenPhotoThen(chosen, loaded); });
            return;
        } else if (answer != DialogAnswer::Discarded) {
            return;
        }
    }
    const QString path = chosen.isEmpty() ? Questions.AskOpenFileName(this, kOpenFilter, ChooserFolder()) : chosen;
    if (path.isEmpty()) return;
    if (LoadPhotoFile(path) && loaded) loaded();
}

bool MainWindow::LoadPhotoFile(const QString& path) {
    int width = 0;
    int height = 0;
    int bitsPerChannel = 8;
    QString reason;
    {
        BusyCursor busy;
        Strip->SayBeforeWaiting(QStringLiteral("Loading image..."));
        // Clicks wait until the photo is in; they would act on a half-replaced one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // The old photo goes first, so two large photos are never held at once.
        ForgetPhoto();
        Bitmap photo;
        PreviewPictures made;  // Scaled: for the lens detection's look at the picture
        PreviewPictures firstLook;
        CameraExif camera;
        DecodeComplaints said;
        ScreenColours colours;
        QString damage;  // what the decoder complained of in a photo that still loaded
        try {
            const std::string file = LocalFileName(path);
            std::future<LoadedPhoto> whole = std::async(std::launch::async, [file] { return LoadPhoto(file); });
            // Read from the file's header before the first look, which shows its colours too.
            colours = ScreenColours::FromProfile(ReadEmbeddedIccProfile(file));
            firstLook = ShowFirstLook(file, colours);
            LoadedPhoto loaded = whole.get();
            const DamageJudgement judged = JudgeDamage(LocalFileName(path), loaded, false);
            if (loaded.Ok() && judged.Verdict == DamageVerdict::Refused) {
                reason = QString::fromStdString(judged.Message);
            } else if (loaded.Ok()) {
                damage = QString::fromStdString(judged.Message);
                photo = std::move(loaded.Image);
                camera = loaded.Camera;
                said = {loaded.Warning, loaded.MissingRows};
                width = photo.Width();
                height = photo.Height();
                bitsPerChannel = photo.BitsPerPixel() / 3;
            } else {
                reason = QString::fromStdString(loaded.Error);
            }
            if (photo) {
                PreviewSideLength = PreviewSideFor(width, height);
                if (!MakePreviewsOf(photo, colours, &made, &firstLook))
                    reason = QStringLiteral("%1: not enough memory for the preview").arg(path);
            }
        } catch (const std::exception& error) {
            reason = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(error.what()));
        }

        if (BeforePreview.isNull()) {
            ForgetPhoto();
        } else {
            CurrentPhoto->Load(std::move(photo), path, IsTiffFile(LocalFileName(path)), colours);
            CurrentPhoto->Smaller = std::move(made.Smaller);
            CurrentPhoto->Camera = camera;
            CurrentPhoto->Said = said;
            BeforeRadio->setChecked(true);
            DisplayPreview(BeforePreview);
            ShowGridIfChosen();
            UpdateProcessButtons();
            setWindowTitle(QStringLiteral("Kelvaro - ") + path);
            LastPhotoFolder = QFileInfo(path).absolutePath();
            // A photo without EXIF has its lens at once; its word goes into the tooltip.
            if (SetsLensFromPhotos())
                Detection->Start(path, camera, std::move(made.Scaled), damage, LensIdQuestions());
            else
                Detection->Drop();
            // What was loaded, so a wrong file or a reduced copy shows at once; a damaged
            // photo says what is wrong with it instead.
            ShowStatus(damage.isEmpty() ? QStringLiteral("%1 x %2, %3 bits").arg(width).arg(height).arg(bitsPerChannel)
                                        : damage);
        }
    }
    if (BeforePreview.isNull()) {
        ShowLoadingError(width, height, reason);
        return false;
    }

    ResetFrame();
    // A photo just loaded counts as saved.
    CurrentPhoto->MarkSaved(CurrentSavedState());
    return true;
}

// After a failed load the window is as it was before the first one: no photo,
// "Before", nothing to process, so no button can act on pixels that are gone.
bool MainWindow::MakePreviewsOf(const Bitmap& photo, const ScreenColours& colours, PreviewPictures* made,
                                PreviewPictures* firstLook) {
    int quickWidth = 0, quickHeight = 0;
    PreviewDimensions(photo.Width(), photo.Height(), kQuickPassLongSide, quickWidth, quickHeight);
    int previewWidth = 0, previewHeight = 0;
    PreviewDimensions(photo.Width(), photo.Height(), PreviewSideLength, previewWidth, previewHeight);
    const bool lookFits =
        firstLook && firstLook->Scaled && firstLook->Screen.size() == QSize(previewWidth, previewHeight);
    PreviewPictures before =
        lookFits ? std::move(*firstLook) : BeforePictureOf(photo, photo.Width(), photo.Height(), colours);
    if (before.Screen.isNull()) return false;
    BeforePreview = std::move(before.Screen);
    QuickPreviewSize = QSize(quickWidth, quickHeight);
    if (made) *made = std::move(before);
    return true;
}

MainWindow::PreviewPictures MainWindow::BeforePictureOf(const Bitmap& picture, int width, int height,
                                                        const ScreenColours& colours) const {
    int previewWidth = 0, previewHeight = 0;
    PreviewDimensions(width, height, PreviewSideLength, previewWidth, previewHeight);
    // Blocks averaged down to what the preview may still be rendered from (EnoughForPreview),
    // as a JPG's scaled decode gives the first look, then bicubic: one read of a large photo
    // where the bicubic filter alone reads each pixel many times.
    const int factor =
        PreviewReductionFactor(std::max(picture.Width(), picture.Height()), std::max(previewWidth, previewHeight));
    Bitmap reduced = factor > 1 ? ReduceByAveraging(picture, factor) : Bitmap();
    // Scaled first and made 8-bit afterwards: far less to convert for a 16-bit photo.
    Bitmap scaled = RescaleBicubic(reduced ? reduced : picture, previewWidth, previewHeight);
    if (scaled && scaled.BitsPerPixel() != 24) scaled = ConvertTo24Bits(scaled);
    PreviewPictures before{QImage(previewWidth, previewHeight, QImage::Format_RGB32), Bitmap(), std::move(reduced)};
    if (!scaled || before.Screen.isNull()) return {};
    before.Screen.fill(Qt::black);
    CopyToPreview(scaled, before.Screen);
    // Converted once here, so that neither the "Before" picture nor any render of the smaller
    // copy converts again; the lens detection looks at the photo's own values, as kelvaro-cli does.
    colours.Apply(before.Screen);
    if (before.Smaller) colours.Apply(before.Smaller.Pixels());
    before.Scaled = std::move(scaled);
    return before;
}

MainWindow::PreviewPictures MainWindow::ShowFirstLook(const std::string& file, const ScreenColours& colours) {
    LoadOptions scaledDecode;
    // Enough pixels for the preview to be rendered from, whatever the photo's proportions.
    const int area = std::max({Preview->width(), Preview->height(), DesignedPreviewSide, PreviewSideLength, 1});
    scaledDecode.ScaledLongSide = static_cast<std::uint32_t>(PreviewSourceSide(area));
    scaledDecode.TimeLimit = std::chrono::seconds(5);
    // It decodes beside the photo itself: together they stay within the photo's limit and a
    // quarter more (a progressive JPG holds all its coefficients whatever the scale).
    scaledDecode.MemoryLimitBytes = LoadOptions{}.MemoryLimitBytes / 4;
    LoadedPhoto small = LoadPhoto(file, scaledDecode);
    if (!small.Ok() || small.FullWidth <= 0 || small.FullHeight <= 0) return {};
    // The "Before" picture the photo itself will give, at the same size and place.
    PreviewSideLength = PreviewSideFor(small.FullWidth, small.FullHeight);
    PreviewPictures look = BeforePictureOf(small.Image, small.FullWidth, small.FullHeight, colours);
    if (look.Screen.isNull()) return {};
    if (!look.Smaller) {
        look.Smaller = std::move(small.Image);
        colours.Apply(look.Smaller.Pixels());
    }
    DisplayPreview(look.Screen);
    Preview->repaint();  // the load holds the event loop until the photo is in
    emit FirstLookShown();
    return look;
}

void MainWindow::ForgetPhoto() {
    // The renders read the photo: they let go of it before it goes.
    StopRenders();
    Detection->Drop();
    CurrentPhoto->Forget();
    CropFrame->FollowPicture(QRect());
    Preview->ShowNoPicture();
    BeforePreview = QImage();
    AfterPreview = QImage();
    QuickPreviewSize = QSize();
}

void MainWindow::ShowLoadingError(int width, int height, const QString& reason) {
    BeforeRadio->setChecked(true);
    UpdateProcessButtons();
    ShowStatus(QStringLiteral("No image"));
    setWindowTitle(QStringLiteral("Kelvaro"));
    CurrentPhoto->RenderedSignature.clear();
    CurrentPhoto->RenderPending = true;
    ShowGridIfChosen();
    QString message = QStringLiteral("File loading error: -%1-%2").arg(width).arg(height);
    if (!reason.isEmpty()) message += QStringLiteral("\n\n") + reason;
    Questions.ShowMessage(this, message, MessageKind::Warning);
}

// Unsaved work: a photo whose corrections or crop frame changed since it was
// loaded or last saved. Loading another photo and closing the window ask
// first; closing also writes the settings file.
bool MainWindow::UnsavedWork() const { return PhotoLoaded() && CurrentSavedState() != CurrentPhoto->SavedSignature; }

DialogAnswer MainWindow::AskAboutUnsavedWork() {
    return UnsavedWorkQuestion ? Questions.Ask(*UnsavedWorkQuestion) : DialogAnswer::Discarded;
}

void MainWindow::SaveAfterQuestion(std::function<void()> written) {
    if (BeforeRadio->isChecked()) {
        AfterRadio->setChecked(true);
        RefreshPreview();
    }
    WriteFullSizeResult(std::move(written));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (ConfirmClose())
        event->accept();
    else
        event->ignore();
}

// "Save" closes the window only once the file is written: a cancelled save
// dialog or a failed write keeps the window, and the work, open.
bool MainWindow::ConfirmClose() {
    if (CurrentActivity == WindowActivity::Saving || CurrentActivity == WindowActivity::Batch) return false;
    if (UnsavedWork()) {
        const DialogAnswer answer = AskAboutUnsavedWork();
        if (answer == DialogAnswer::Confirmed) {
            SaveAfterQuestion([this] { close(); });
            return false;
        } else if (answer != DialogAnswer::Discarded) {
            return false;
        }
    }
    SaveWindowGeometry();
    if (OptionsWindow) {
        OptionsWindow->Record.StoreLensChoices(CurrentLensChoices());
        const Status written = OptionsWindow->SaveSettings(SettingsPath);
        if (!written.Ok())
            Questions.ShowMessage(
                this, QStringLiteral("The settings were not saved.\n\n") + QString::fromStdString(written.Error),
                MessageKind::Warning);
    }
    return true;
}

// What the photo itself asked for is where its work starts, not a change to save; a
// choice the user made meanwhile stays unsaved work.
void MainWindow::ConnectLensDetection() {
    Detection = new PhotoLensDetection(this, *LensControls, *Strip);
    connect(Detection, &PhotoLensDetection::Applied, this, [this](bool lensNamed) {
        if (lensNamed) ApplyPresetForLens();
        CurrentPhoto->MarkSaved(CurrentSavedState());
        emit LensDetected();
    });
}

bool MainWindow::DetectionPending() const { return Detection->Pending(); }

bool MainWindow::SetsLensFromPhotos() const { return Options().SetLensFromPhotos; }

LensIdReader* MainWindow::LensIdQuestions() {
    if (ExifTool.empty()) return nullptr;
    if (!LensIds) LensIds = std::make_unique<LensIdReader>(ExifTool);
    return LensIds.get();
}

}  // namespace kelvaro
