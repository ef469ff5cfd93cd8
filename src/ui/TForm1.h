#pragma once
// The main window. Its controls are the correction settings: nothing copies
// them into a structure of their own except CurrentCorrections(), which takes
// a snapshot for whoever needs one (the signatures, the lens model, a render).

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "engine/Corrections.h"
#include "engine/ParameterSignature.h"
#include "engine/Render.h"
#include "engine/RenderHost.h"
#include "engine/TLens.h"
#include "imageio/Bitmap.h"
#include "imageio/MetadataCopy.h"
#include "ui/ComboChoiceList.h"
#include "ui/SettingsRecord.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace kelvaro {

class ModalQuestions;
class PreviewImage;
class TFormAbout;
class TFormBatch;
class TFormOptions;
class TFormSQ;
class TSaveForm;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(ModalQuestions& questions, QWidget* parent = nullptr);
    ~TForm1() override;

    // The snapshot of every value a render reads, taken from the controls now.
    Corrections CurrentCorrections() const;
    CropMargins CurrentCropMargins() const;
    std::string CurrentParameterSignature() const;
    std::string CurrentSavedState() const;
    LensChoices CurrentLensChoices() const;
    ProjectionKind SelectedProjection() const;

    // Life of the window.
    void FormCreate();
    void FormShow();
    void SizeToScreen(const QRect& screen);
    void LayCropFrameAroundPreview();

    // Every change that can alter the picture ends here.
    void RadioOriginalChange();
    void RadioConvertedClick();

    // Closing: asks about unsaved work and writes the settings; false keeps the window open.
    bool FormClose();

    // The photo.
    void LoadClick();
    // Loads without asking: "Load image" after its dialog, and a photo named at start.
    bool LoadPhotoFile(const QString& path);
    bool PhotoLoaded() const { return !BeforePreview.isNull(); }

    // The preview area.
    PixelRect DisplayPreview(const QImage& picture);
    void GridButtonClick();
    QColor PreviewBackground() const;

    // The crop frame. Positions are in the receiving control's pixels.
    void SpeedButton1Click();  // the frame around the whole preview
    void PlaceCropFrame(const CropFramePlacement& placement);
    void UpdateFrameRatio();
    void PanelLeftMouseDown(QPoint at);  // any bar or the preview
    void PanelLeftMouseUp();             // any bar or the preview
    void PanelLeftMouseMove(int x);
    void PanelRightMouseMove(int x);
    void PanelTopMouseMove(int y);
    void PanelBottomMouseMove(int y);
    void Image1MouseMove(QPoint at);  // moves the whole frame
    void Image1Resize();
    void CheckAutoClick();

    // "Move": the corrected picture inside the output, 1/80 of its size a step.
    void ButtonLeftClick();
    void ButtonRightClick();
    void ButtonUpClick();
    void ButtonDownClick();
    void ButtonCenterClick();

    // "Process && save".
    void SpeedButton4Click();
    // The save itself; true when the file was written.
    bool ProcessAndSave();
    void PrepareSaveForm(bool source16Bit, bool tiffOutput);
    // The status strip as it stands between saves: progress bar hidden, status text shown.
    void EndSaveDisplay();

    // "Batch processing": lists the photo's folder and shows the batch dialog.
    void SpeedButton3Click();

    // Lens, camera, focal length and warp.
    void ComboBox1Change();
    void ComboBox2Change();
    void FocalEditChange();
    void TrackWarpChange();
    void SpinWarpChange();
    void ZeroWarpClick();

    // Initial corrections.
    void RotationTrackChange();
    void RotateEditChange();
    void RotateEdit100Change();
    void RotateZeroButtonClick();
    void PerspectiveTrackChange();
    void PerspectiveEditChange();
    void PerspectiveEdit100Change();
    void PerspectiveZeroButton3Click();
    void PerspectiveTrackHChange();
    void PerspectiveEditHChange();
    void PerspectiveEditH100Change();
    void PerspectiveZeroButtonClick();

    // Projection.
    void TrackFiVChange();
    void SpinFiVChange();
    void RotateZeroButton9Click();
    void TrackFiHChange();
    void ScrollFiChange();  // SpinFiH
    void RotateZeroButton5Click();
    void TrackFatChange();
    void SpinFatChange();
    void RotateZeroButton8Click();

    // Final corrections.
    void RotationTrackFChange();
    void Rotation2Change();  // RotateEditF
    void RotateEdit100FChange();
    void RotateZeroButton1Click();
    void DistortionTrackChange();
    void DistortionEdit100Change();
    void DistortionEditChange();
    void RotateZeroButton2Click();
    void TrackHVChange();
    void SpinHVChange();
    void RotateZeroButton4Click();
    void TrackScaleChange();
    void SpinScaleChange();
    void RotateZeroButton6Click();

    // "Default".
    void RotateZeroButton7Click();

    // Tool buttons.
    void SpeedButton2Click();  // options
    void ButtonAboutClick();

    // The other windows, created after this one.
    TFormAbout* FormAbout = nullptr;
    TFormOptions* FormOptions = nullptr;
    TSaveForm* SaveForm = nullptr;
    TFormSQ* FormSQ = nullptr;
    TFormBatch* FormBatch = nullptr;

    // The one engine.
    std::unique_ptr<TLens> Lens;

    ModalQuestions& Questions;
    // Starts ExifTool after every save; nothing waits for it.
    std::unique_ptr<MetadataCopier> MetadataCopies;

    // Window state.
    QString ProgramFolder;
    QString SettingsPath;  // kelvaro.dat, read at the first show and written on closing
    QString StartupPhoto;  // a photo named on the command line, opened after the first show
    int PreviewSize = 0;   // fixed at the first show
    bool FirstShow = true;
    bool UpdatingControls = false;
    bool RefreshBusy = false;
    bool RefreshBlocked = false;
    bool SaveRunning = false;
    // The photo at full size in its decoded depth, row 0 at the top; the engine
    // reads its pixels through SourceBits while it is loaded.
    Bitmap SourceImage;
    bool SourceIsTiff = false;
    bool Source16Bit = false;  // a TIFF with 16 bits per channel
    float SourceAspect = 0.0f;
    QImage BeforePreview;  // null while no photo is loaded
    QImage AfterPreview;   // what the preview render draws into
    QSize QuickPreviewSize;  // the quick pass draws into AfterPreview at this size

    // Top bar.
    QComboBox* ComboBox1;
    QSpinBox* FocalEdit;
    QLabel* FocalLabel;
    QComboBox* ComboBox2;
    QLabel* Label13;
    QSlider* TrackWarp;
    QSpinBox* SpinWarp;
    QToolButton* ZeroWarp;
    QToolButton* GridButton;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* ButtonAbout;

    // Preview and crop frame.
    PreviewImage* Image1;
    QFrame* PanelLeft;
    QFrame* PanelRight;
    QFrame* PanelTop;
    QFrame* PanelBottom;

    // Right column.
    QWidget* RightColumn;
    QPushButton* BitBtn1;  // "Load image"
    QPushButton* BitBtn2;  // "Process && save"
    QRadioButton* RadioOriginal;   // "Before"
    QRadioButton* RadioConverted;  // "After"
    QPushButton* RotateZeroButton7;  // "Default"

    QSlider* RotationTrack;
    QDoubleSpinBox* RotateEdit;
    QDoubleSpinBox* RotateEdit100;
    QToolButton* RotateZeroButton;
    QSlider* PerspectiveTrack;
    QDoubleSpinBox* PerspectiveEdit;
    QDoubleSpinBox* PerspectiveEdit100;
    QToolButton* PerspectiveZeroButton3;
    QSlider* PerspectiveTrackH;
    QDoubleSpinBox* PerspectiveEditH;
    QDoubleSpinBox* PerspectiveEditH100;
    QToolButton* PerspectiveZeroButton;

    QRadioButton* RadioNo;
    QRadioButton* RadioRecti;
    QRadioButton* RadioCyliV;
    QRadioButton* RadioCyliH;
    QCheckBox* CheckLinear;
    QCheckBox* CheckCorners;
    QSlider* TrackFiV;
    QSpinBox* SpinFiV;
    QToolButton* RotateZeroButton9;
    QSlider* TrackFiH;
    QSpinBox* SpinFiH;
    QToolButton* RotateZeroButton5;
    QSlider* TrackFat;
    QSpinBox* SpinFat;
    QToolButton* RotateZeroButton8;

    QSlider* RotationTrackF;
    QDoubleSpinBox* RotateEditF;
    QDoubleSpinBox* RotateEdit100F;
    QToolButton* RotateZeroButton1;
    QSlider* DistortionTrack;
    QDoubleSpinBox* DistortionEdit100;  // the exact box of this row
    QDoubleSpinBox* DistortionEdit;     // its stepping box
    QToolButton* RotateZeroButton2;
    QSlider* TrackHV;
    QSpinBox* SpinHV;
    QToolButton* RotateZeroButton4;
    QSlider* TrackScale;
    QSpinBox* SpinScale;
    QToolButton* RotateZeroButton6;

    QLabel* LabelCrop;
    QCheckBox* CheckAuto;
    QCheckBox* CheckOriginal;  // "Keep proportions"
    QToolButton* SpeedButton1;  // crop frame reset

    QToolButton* ButtonLeft;
    QToolButton* ButtonRight;
    QToolButton* ButtonUp;
    QToolButton* ButtonDown;
    QToolButton* ButtonCenter;

    QProgressBar* ProgressBar1;
    QFrame* Panel4;
    QLabel* Label1;  // status text

signals:
    // A refresh got past RefreshBlocked; the preview may be redrawn.
    void RefreshRan();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTopBar(QWidget* bar);
    void BuildPreviewArea();
    void BuildRightColumn();
    QGroupBox* BuildPreviewGroup();
    QGroupBox* BuildInitialCorrections();
    QGroupBox* BuildProjection();
    QGroupBox* BuildFinalCorrections();
    QWidget* BuildCropAndMove();
    QWidget* BuildStatusStrip();
    void ConnectLensControls();
    void ConnectAdjustments();

    void ConnectPreviewControls();
    void ConnectCropFrame();
    void ConnectSaving();
    void ConnectBatch();

    // Runs the refresh unless program code is setting the controls.
    void RequestRefresh();
    // Shows "Before", or renders "After" until a render completes; true when done.
    bool RefreshPreview();
    RenderRequest PreviewRenderRequest() const;
    // "Process && save" and the batch need "After" and a photo.
    void UpdateProcessButtons();
    void ForgetPhoto();
    void ShowLoadingError(int width, int height, const QString& reason);
    // The camera is re-prepared with the list's own position: warp and focal
    // changes keep the user's camera.
    void ReselectCamera();

    bool UnsavedWork() const;
    int AskAboutUnsavedWork();  // the modal result of TFormSQ
    // "Save" to the unsaved-work question: the save runs on the "After" view.
    bool SaveAfterQuestion();
    void StartMetadataCopy(const QString& photo, const QString& output);
    void CollectMetadataCopies();
    void ShowMetadataNotCopied(const QString& reason);

    std::unique_ptr<ComboChoiceList> LensList;
    std::unique_ptr<ComboChoiceList> CameraList;
    // "Load image" pressed while a preview render runs: the render reads the
    // photo, so the load waits until the refresh has finished.
    bool LoadRequested = false;

    bool FrameDragging = false;
    int FrameDragX = 0;
    int FrameDragY = 0;

    QTimer* MetadataWatch = nullptr;
    QString LastSavedPath;  // whose metadata copy the status line waits for
};

}  // namespace kelvaro
