#pragma once
// The top bar's lens, focal length, camera and warp, and the lens model they
// choose: the tables, the chosen lens and camera, and the angles derived from them.
// The lens, camera and focal length report every change; the warp holds back while
// program code is setting the window's controls.

#include <QWidget>
#include <functional>
#include <memory>

#include "engine/Corrections.h"
#include "engine/LensModel.h"
#include "presets/SettingsRecord.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kelvaro {

class ComboChoiceList;

class LensPanel : public QWidget {
    Q_OBJECT

public:
    // `snapshot` gives the window's whole correction, which the lens's angles follow.
    LensPanel(QWidget* parent, std::function<Corrections()> snapshot);
    ~LensPanel() override;

    // A new model at the engine's start: the tables filled, the first lens, no camera.
    void Start();
    const LensModel& Model() const { return *Lenses; }

    // The panel's part of a snapshot: list positions, focal length and warp.
    void WriteInto(Corrections& values) const;
    LensChoices Choices() const;
    // The lens's number in the tables (its list position + 1).
    int LensNumber() const;

    // The choices of the last run: the focal length first, so that the lens sees it;
    // a position the list does not have (a damaged record) keeps the list's own.
    void RestoreChoices(int lensPosition, int cameraPosition, int focalLength);
    // The panel's values of a snapshot that replaces `before`: lens, camera and angles
    // prepared once each.
    void SetFrom(const Corrections& values, const Corrections& before);
    // Program code choosing: the list stays quiet (no preset for the lens is applied on
    // top of what is being set), the model follows.
    void ChooseLens(int position);
    void ChooseCamera(int position);
    // A detected focal length goes in only where the lens has one.
    void OfferFocalLength(int millimetres);
    // While true, a warp change moves its slider and colour only.
    void HoldBackWarp(bool holding) { WarpHeld = holding; }

    // The slider and boxes of the bar, for undo and the keyboard's way back to the picture.
    QSlider* WarpTrack() const { return WarpSlider; }
    QSpinBox* FocalLengthBox() const { return FocalBox; }
    QSpinBox* WarpValueBox() const { return WarpBox; }

signals:
    // The model changed: a lens, camera, focal length or warp; the preview follows.
    void LensChanged();
    // The user picked a lens from the list.
    void LensPickedByUser();

private:
    void LensChosen();
    void CameraChosen();
    void WarpChanged();
    // The camera re-prepared with the list's own position: warp and focal changes keep
    // the user's camera.
    void ReselectCamera();

    std::function<Corrections()> Snapshot;
    std::unique_ptr<LensModel> Lenses;
    bool WarpHeld = false;
    QComboBox* LensCombo;
    QSpinBox* FocalBox;
    QLabel* FocalUnitLabel;
    QComboBox* CameraCombo;
    QLabel* WarpLabel;
    QSlider* WarpSlider;
    QSpinBox* WarpBox;
    QToolButton* WarpZeroButton;
    std::unique_ptr<ComboChoiceList> LensList;
    std::unique_ptr<ComboChoiceList> CameraList;
};

}  // namespace kelvaro
