#pragma once
// The main window: it owns the loaded photo's document and the preview's render,
// and wires the parts that own their controls and state (lens, presets,
// corrections, crop and move, preview view, zoom and split, status strip, lens
// detection, result writer). No part reaches into another: each says what
// happened through its signals and is handed what it serves. The values live in
// the panels: CurrentCorrections() takes the one snapshot whoever needs them reads
// (the signatures, undo, a render, a save).
//
// Its own code is one file per concern, as the sections below are laid out:
// MainWindow.cpp (life of the window), MainWindowLayout.cpp (building it),
// MainWindowPhoto.cpp, MainWindowCorrections.cpp, MainWindowPreviewArea.cpp and
// MainWindowResults.cpp.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Corrections.h"
#include "engine/LensModel.h"
#include "engine/PreparedLens.h"
#include "pixels/FrameFractions.h"
#include "imageio/Bitmap.h"
#include "imageio/LensIdReader.h"
#include "presets/Preset.h"
#include "ui/batch/BatchHost.h"
#include "ui/common/BusyCursor.h"
#include "ui/common/ModalQuestions.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/window/EditedPhoto.h"
#include "ui/window/PhotoDocument.h"
#include "ui/window/WindowActivity.h"
#include "ui/window/WindowParts.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace kelvaro {

class AboutDialog;
class BackgroundRender;
class BatchDialog;
class CorrectionsPanel;
class CropAndMovePanel;
class CropFrameOverlay;
class LensPanel;
class PhotoLensDetection;
class PresetsPanel;
class PreviewView;
class ResultWriter;
class ShootPanel;
class SaveChoicesDialog;
class StatusStrip;
class UnsavedWorkDialog;
class ZoomAndSplit;

class MainWindow : public QWidget, public BatchHost, public EditedPhoto {
    Q_OBJECT

public:
    explicit MainWindow(ModalQuestions& questions, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- Life of the window (MainWindow.cpp) ----
    void ResetWindowState();
    void FirstShown();
    void SizeToScreen(const QRect& screen);
    void AttachDialogs(AboutDialog* about, OptionsDialog* options, SaveChoicesDialog* saveChoices,
                       UnsavedWorkDialog* unsavedWork, BatchDialog* batch);
    // The controls the parts attached beside the window serve.
    WindowParts Parts() const;
    // The options as they stand; their start values before the options window exists.
    WindowOptions Options() const;
    void OpenOptions();
    void OpenAbout();
    void ShowStatus(const QString& text);
    // A word about the edit as it stands, taken back once the edit changes.
    void ShowPassingStatus(const QString& text);
    void ShowProgress(int percent);
    const QString& SettingsFile() const { return SettingsPath; }
    void UseSettingsFile(const QString& path) { SettingsPath = path; }
    // A photo named on the command line, opened after the first show.
    void SetStartupPhoto(const QString& path) { StartupPhoto = path; }
    const QString& PendingStartupPhoto() const { return StartupPhoto; }
    // The ExifTool that copies a photo's metadata into its results; empty: none.
    void UseExifTool(const std::string& path) { ExifTool = path; }
    WindowActivity Activity() const override { return CurrentActivity; }

    // ---- The photo (MainWindowPhoto.cpp) ----
    void ChooseAndLoadPhoto();
    // As "Load image" with the photo already chosen (dropped, or a recent one):
    // the unsaved-work question first; an empty path asks with the open dialog.
    void OpenPhoto(const QString& path);
    // The same, `loaded` running once the photo is in (not after a failed load or a "Cancel").
    void OpenPhotoThen(const QString& path, std::function<void()> loaded);
    // Loads without asking: "Load image" after its dialog, and a photo named at start.
    bool LoadPhotoFile(const QString& path);

    // ---- Moving through a shoot (MainWindowShoot.cpp) ----
    // The photo `step` places after the loaded one in its folder (before it when negative),
    // after the unsaved-work question, with the corrections kept or reset as the toggle
    // says and the view ("Before" or "After") kept.
    void OpenNeighbour(int step);
    // The corrections (and the frame, as fractions of the photo) kept for a paste.
    void CopyCorrections();
    // The copied corrections on the photo on screen as one undo step; with "With lens
    // and frame" also the copied lens, camera, focal length and crop frame.
    void PasteCorrections();
    bool PhotoLoaded() const override { return !BeforePreview.isNull(); }
    PhotoDocument& Document() const { return *CurrentPhoto; }
    // Closing: asks about unsaved work and writes the settings; false keeps the window open.
    bool ConfirmClose();
    // The loaded photo's lens detection still runs or waits to be applied.
    bool DetectionPending() const;

    // ---- The correction (MainWindowCorrections.cpp) ----
    // The snapshot of every value a render reads, taken from the controls now.
    Corrections CurrentCorrections() const;
    // The crop frame's part of the full-size result, in the photo's pixels: what
    // undo and the unsaved-work mark keep, whatever the window's size. Empty
    // without a photo.
    CropRect CurrentFramePart() const;
    // Both of the above: what an undo step keeps.
    EditState CurrentEdit() const override { return {CurrentCorrections(), CurrentFramePart()}; }
    std::string CurrentParameterSignature() const;
    std::string CurrentSavedState() const;
    LensChoices CurrentLensChoices() const;
    const LensModel& Lens() const;
    // Program code is setting the controls: their handlers hold back the refresh.
    bool SettingControls() const override { return UpdatingControls; }
    // Sets every correction control and the frame at once, as a load of the
    // settings does, then shows them with one refresh. The frame goes over
    // `framePart` of the result (photo pixels), or around the whole preview when none.
    void ApplyCorrections(const Corrections& values, const std::optional<CropRect>& framePart);
    void ShowEdit(const EditState& state) override { ApplyCorrections(state.Values, state.FramePart); }
    void ResetToDefaults();
    // The full-size part of a width x height result inside the crop frame.
    CropRect FrameCropFor(int width, int height) const;
    // "2072 x 740": the size of the saved crop; empty without a photo.
    QString FrameResultSize() const;
    void ResetFrame();  // the frame around the whole picture
    // "Auto": the frame over the photo's automatic crop, the rectangle kelvaro-cli and the
    // batch cut, worked out at full size and kept exactly for the save.
    void PlaceAutomaticFrame(const CropRect& crop);
    // "Move": the corrected picture inside the output, 1/80 of its size a step.
    void Move(int dx, int dy);
    void MoveToCenter();

    // ---- The preview area (MainWindowPreviewArea.cpp) ----
    // Every change that can alter the picture ends here.
    void RefreshPreview();
    void ShowAfter();
    // Shows a preview fitted into the preview area; the photo's display rectangle and the
    // crop frame follow where it lies.
    void DisplayPreview(const QImage& picture);
    void ShowGridIfChosen();  // the grid over the preview area, or none
    QColor PreviewBackground() const;
    const QImage& BeforePicture() const { return BeforePreview; }
    const QImage& AfterPicture() const { return AfterPreview; }
    QSize QuickPassSize() const { return QuickPreviewSize; }
    // No render runs or waits: every picture asked for is on the screen.
    bool RendersSettled() const;
    // The preview's side in pixels, otherwise chosen at the first show from the screen.
    int PreviewSide() const { return PreviewSideLength; }
    void SetPreviewSide(int pixels) { PreviewSideLength = DesignedPreviewSide = pixels; }
    // The zoomed view and the Before | After line.
    ZoomAndSplit& Zoom() const { return *ZoomPart; }

    // ---- Results (MainWindowResults.cpp) ----
    void ProcessAndSave();
    // The save itself: asks where and how, then writes beside the window; `written` runs
    // once the file is complete. False when nothing was begun (a question cancelled).
    bool WriteFullSizeResult(std::function<void()> written);
    // A save or a file of a batch is being written.
    bool Writing() const;
    // The save dialog renewed from the options for this photo and output.
    void PrepareSaveChoices(bool source16Bit, OutputKinds kinds);
    // "Batch processing": the photo's folder queued and the batch dialog shown.
    void OpenBatch();
    // The batch dialog's view of the window.
    ModalQuestions& BatchQuestions() override;
    std::optional<SaveChoices> AskSaveChoices(OutputKinds kinds) override;
    // The open choosers start in the folder of the last photo loaded, in this run or before.
    QString ChooserFolder() const override;
    void BeginBatch() override;
    void EndBatch(bool finished) override;
    void ShowBatchStatus(const QString& text) override;
    void StartBatchFile(PhotoJob job, bool cropToFrame, std::function<void(const BatchFileOutcome&)> done) override;
    void StopBatchFile() override;

signals:
    // A refresh was not held back by a save or batch; the preview may be redrawn.
    void RefreshRan();
    // The renders asked for have ended: what the window shows is up to date.
    void RendersDone();
    // A rendered preview went on the screen: the quick pass or the full preview.
    void PreviewShown();
    // A first look at a JPG being loaded, from a scaled decode, went on the screen.
    void FirstLookShown();
    // What the loaded photo asks for was applied: its work starts from there.
    void LensDetected();
    // The user dragged or reset the crop frame.
    void FrameChangedByUser();
    // A render placed the frame over the picture it covers, with no control being set.
    void FrameFollowedRender();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests set the window's inner state the way its own code does.
    friend struct MainWindowInternals;

    // ---- The parts and controls, built in MainWindowLayout.cpp ----
    void BuildTopBar(QWidget* bar);
    void BuildPreviewArea();
    void BuildRightColumn();
    QGroupBox* BuildPreviewGroup();

    LensPanel* LensControls;
    PresetsPanel* Presets;
    CorrectionsPanel* CorrectionControls;
    CropAndMovePanel* CropControls;
    StatusStrip* Strip;
    PreviewView* Preview;
    CropFrameOverlay* CropFrame;
    ZoomAndSplit* ZoomPart = nullptr;
    PhotoLensDetection* Detection = nullptr;
    ResultWriter* Writer = nullptr;  // the save, and the batch's files one by one
    QToolButton* GridButton;
    QToolButton* OptionsButton;
    QToolButton* BatchButton;
    QToolButton* AboutButton;
    QWidget* RightColumn;
    QPushButton* LoadButton;
    QPushButton* ProcessSaveButton;
    QRadioButton* BeforeRadio;
    QRadioButton* AfterRadio;
    QPushButton* DefaultsButton;
    QToolButton* ZoomButton;
    QToolButton* SplitButton;
    ShootPanel* Shoot;
    // The other windows, created after this one.
    AboutDialog* AboutWindow = nullptr;
    OptionsDialog* OptionsWindow = nullptr;
    SaveChoicesDialog* SaveChoicesWindow = nullptr;
    UnsavedWorkDialog* UnsavedWorkQuestion = nullptr;
    BatchDialog* BatchWindow = nullptr;

    // ---- Life of the window ----
    // Size and place from the last run, kept in kelvaro.ini beside the settings file.
    void RestoreWindowGeometry();
    void SaveWindowGeometry() const;

    ModalQuestions& Questions;
    QString ProgramFolder;  // where an older copy may have left its kelvaro.dat
    QString SettingsPath;   // kelvaro.dat, read at the first show and written on closing
    QString StartupPhoto;   // a photo named on the command line, opened after the first show
    bool FirstShow = true;
    WindowActivity CurrentActivity = WindowActivity::Idle;

    // ---- The photo ----
    void ConnectLensDetection();
    void ForgetPhoto();
    void ShowLoadingError(int width, int height, const QString& reason);
    bool UnsavedWork() const;
    DialogAnswer AskAboutUnsavedWork();
    // "Save" to the unsaved-work question: the save runs on the "After" view, and `written`
    // once the file is complete.
    void SaveAfterQuestion(std::function<void()> written);
    // "Set lens and camera from each photo" (an option).
    bool SetsLensFromPhotos() const;
    // One ExifTool for every LensID question of the window's life; none without ExifTool.
    LensIdReader* LensIdQuestions();

    // The loaded photo and its state; a child of the window.
    PhotoDocument* CurrentPhoto = nullptr;
    QString LastPhotoFolder;  // where the open chooser starts; empty before the first photo
    std::string ExifTool;
    std::unique_ptr<LensIdReader> LensIds;

    // ---- The shoot ----
    void ConnectShoot();
    void ResetCorrectionControls();
    // What a copy took: the corrections and the frame's part of the photo, as fractions.
    struct CopiedEdit {
        Corrections Values;
        std::optional<FrameFractions> Frame;
    };
    std::optional<CopiedEdit> Copied;

    // ---- The correction ----
    void ConnectAdjustments();
    void ConnectCropFrame();
    void ConnectPresets();
    void SetUpdatingControls(bool updating);
    // Runs the refresh unless program code is setting the controls.
    void RequestRefresh();
    // The correction on screen as a preset: the frame as the save would cut the photo.
    Preset CurrentAsPreset(const QString& name) const;
    // Sets every value and the frame of the preset as one undo step.
    void ApplyPreset(const Preset& preset);
    // The preset tied to the lens in use, applied when there is one; true when applied.
    bool ApplyPresetForLens();

    bool UpdatingControls = false;  // set through SetUpdatingControls, which the lens panel hears too
    std::string PassingStatusEdit;  // the edit a passing word on the status line speaks of
    bool ApplyingPreset = false;

    // ---- The preview area ----
    void ConnectPreviewControls();
    void ConnectZoomAndSplit();
    // A render's end and failure told on the window.
    void ListenTo(BackgroundRender& render);
    // Where the fitted "After" lies in the preview area; none while it is not shown.
    std::optional<QRect> FittedAfterArea() const;
    // Asks for the preview of the values on screen (a coarse pass first while values change).
    void StartPreviewRender(const std::string& signature);
    // A rendered picture on the screen with its crop frame; the full preview names the
    // values it shows, the coarse pass none.
    void ShowRenderedPreview(const QImage& picture, const std::optional<CropRect>& automaticFrame,
                             const std::optional<std::string>& signature);
    // Before the photo goes or the engine is needed whole: renders stopped and let go of it.
    void StopRenders();
    // "Process && save" and the batch need "After" and a photo.
    void UpdateProcessButtons();
    // A "Before" picture for the screen; the same at the preview's size before it became
    // a QImage (what the lens detection looks at); and, when the picture was reduced on
    // the way, the photo a few times smaller that the preview renders may read.
    struct PreviewPictures {
        QImage Screen;
        Bitmap Scaled;
        Bitmap Smaller;
    };
    // The "Before" picture and the quick pass's size for the preview side in use; false
    // when memory runs out. `made` receives the other pictures. A first look of that size
    // is taken as it is: the photo would give the same picture, only after reading all
    // of its pixels.
    bool MakePreviewsOf(const Bitmap& photo, const ScreenColours& colours, PreviewPictures* made,
                        PreviewPictures* firstLook = nullptr);
    // While the photo itself is decoded: a smaller picture of a JPG, decoded at a fraction
    // of the cost, shown at the "Before" picture's size. Nothing for other files.
    PreviewPictures ShowFirstLook(const std::string& file, const ScreenColours& colours);
    // `picture` scaled to the "Before" picture of a width x height photo; an empty Screen
    // when memory runs out. The Screen and the Smaller copy in the screen's colours, Scaled
    // in the photo's.
    PreviewPictures BeforePictureOf(const Bitmap& picture, int width, int height, const ScreenColours& colours) const;
    // The preview's longer edge for a width x height photo: as designed at the start
    // size; in a larger window what the preview area holds, never beyond the photo.
    int PreviewSideFor(int width, int height) const;
    // Once a resize has settled: previews made for the new area, the frame kept on
    // the same part of the photo.
    void PreviewAreaResized();

    // Renders read prepared lenses, made from the lens panel's model.
    PreparedLensCache Lenses;  // shared by the renders of the window, on any thread
    BackgroundRender* PreviewRender = nullptr;
    std::string RequestedSignature;  // of the preview render asked for last
    QImage BeforePreview;            // null while no photo is loaded
    QImage AfterPreview;             // what the preview render draws into
    QSize QuickPreviewSize;          // the quick pass draws into AfterPreview at this size
    int PreviewSideLength = 0;       // for the photo and window size in use
    int DesignedPreviewSide = 0;     // chosen at the first show for the screen
    QSize StartSize;                 // the window's size as designed for the screen
    QTimer* ResizeSettle = nullptr;
    QSize SettledSize;  // the size the previews were last made for

    // ---- Results ----
    void ConnectSaving();
    void ConnectBatch();
    void SaveEnded(const WindowSaveOutcome& saved, const std::string& savedState, const std::function<void()>& written);
    // A job of the photo with the corrections on screen, its lens as chosen, its whole result.
    PhotoJob WindowJob(const std::string& photo, const std::string& output) const;
    // "Image saved", or with what is wrong (a damaged photo, metadata not copied) in its tooltip.
    void ShowSaved(const WindowSaveOutcome& saved);

    std::optional<BusyCursor> JobCursor;
};

}  // namespace kelvaro
