#pragma once
// The crop frame's ratio as the photographer fixes it: free, as the photo, a standard
// ratio or one of their own, landscape or portrait. The frame then keeps that ratio
// while its bars are dragged.

#include <QWidget>
#include <optional>

class QComboBox;
class QSpinBox;
class QToolButton;

namespace kelvaro {

class FrameRatioChoice : public QWidget {
    Q_OBJECT

public:
    explicit FrameRatioChoice(QWidget* parent);

    // Width over height for a photo of this size; none while the frame is free.
    std::optional<double> Locked(int photoWidth, int photoHeight) const;
    void SetFree();

    QComboBox* RatioCombo;
    QToolButton* PortraitButton;  // checked: taller than wide
    QSpinBox* CustomWidthBox;
    QSpinBox* CustomHeightBox;

signals:
    void Changed();

private:
    void ShowCustomBoxes();
};

}  // namespace kelvaro
