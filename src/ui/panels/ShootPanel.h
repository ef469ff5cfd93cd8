#pragma once
// Moving through a shoot: the previous and next photo of the loaded photo's folder,
// whether the corrections stay or start afresh on the photo moved to, and copying the
// corrections of one photo to paste them on another (with its lens and frame or not).
// The panel owns these choices; the window does the moving and the pasting.

#include <QWidget>

class QCheckBox;
class QToolButton;
class QAction;

namespace kelvaro {

class ShootPanel : public QWidget {
    Q_OBJECT

public:
    explicit ShootPanel(QWidget* parent);

    // The photo moved to keeps the corrections on screen; else they start from their defaults.
    bool KeepsCorrections() const;
    // A paste brings the copied lens, camera, focal length and crop frame too.
    bool PastesLensAndFrame() const;
    // Copy and paste and the moves need a photo; paste needs something copied.
    void Enable(bool photoLoaded, bool somethingCopied);

    QToolButton* PreviousButton;
    QToolButton* NextButton;
    QCheckBox* KeepCorrectionsCheck;
    QToolButton* CopyButton;
    QToolButton* PasteButton;
    QAction* WithLensAndFrame;  // on the paste button's menu

signals:
    void PreviousAsked();
    void NextAsked();
    void CopyAsked();
    void PasteAsked();
};

}  // namespace kelvaro
