#pragma once
// "Crop" and "Move" below the corrections: the automatic frame's three flags, the
// frame's ratio and size as the frame tells them, the button that puts the frame
// around the whole picture, and the arrows that move the picture in the result.

#include <QWidget>
#include <optional>

#include "engine/Corrections.h"
#include "ui/panels/FieldCheckSet.h"

class QCheckBox;
class QLabel;

namespace kelvaro {
class FrameRatioChoice;
}

namespace kelvaro {

class CropAndMovePanel : public QWidget {
    Q_OBJECT

public:
    explicit CropAndMovePanel(QWidget* parent);

    // The panel's part of a snapshot: "Auto", "Keep proportions" and "Without empty areas".
    void WriteInto(Corrections& values) const { Checks.WriteInto(values); }
    void SetFrom(const Corrections& values);
    bool AutoCrop() const;
    // A frame the user shapes is theirs: "Auto" would replace it at the next change.
    void StopAutoCrop();

    // Where the crop frame shows its ratio and its size in the result.
    QLabel* RatioLabel() const { return Ratio; }
    QLabel* SizeLabel() const { return Size; }
    // The window starts again: no frame, no ratio.
    void ClearRatio();
    // The ratio the frame keeps (width over height) for a photo of this size; none: free.
    std::optional<double> LockedRatio(int photoWidth, int photoHeight) const;
    FrameRatioChoice* RatioChoice() const { return FixedRatio; }

signals:
    // "Auto" or one of its rules changed.
    void AutoCropChanged();
    void ResetFrameClicked();
    // 1/80 of the output a step.
    void MoveClicked(int dx, int dy);
    void CentreClicked();
    // The frame's fixed ratio was chosen or freed.
    void FrameRatioChanged();

private:
    FieldCheckSet Checks;
    QCheckBox* AutoCropCheck;
    QCheckBox* KeepProportionsCheck;
    QCheckBox* InsideCheck;
    QLabel* Ratio;
    QLabel* Size;
    FrameRatioChoice* FixedRatio;
};

}  // namespace kelvaro
