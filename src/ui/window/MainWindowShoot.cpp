// Moving through a shoot: the folder's next and previous photo, and the corrections
// copied from one photo and pasted on another.

#include <QRadioButton>

#include "session/CopiedCorrections.h"
#include "ui/batch/BatchFolderScan.h"
#include "ui/panels/ShootPanel.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/window/MainWindow.h"

namespace kelvaro {

void MainWindow::ConnectShoot() {
    connect(Shoot, &ShootPanel::PreviousAsked, this, [this] { OpenNeighbour(-1); });
    connect(Shoot, &ShootPanel::NextAsked, this, [this] { OpenNeighbour(1); });
    connect(Shoot, &ShootPanel::CopyAsked, this, [this] { CopyCorrections(); });
    connect(Shoot, &ShootPanel::PasteAsked, this, [this] { PasteCorrections(); });
    connect(CurrentPhoto, &PhotoDocument::PhotoChanged, this,
            [this] { Shoot->Enable(PhotoLoaded(), Copied.has_value()); });
}

void MainWindow::OpenNeighbour(int step) {
    if (!PhotoLoaded()) return;
    const QString neighbour = NeighbourPhoto(CurrentPhoto->Path, step);
    if (neighbour.isEmpty()) {
        ShowStatus(step > 0 ? QStringLiteral("The last photo of the folder")
                            : QStringLiteral("The first photo of the folder"));
        return;
    }
    const bool after = AfterRadio->isChecked();
    const bool keep = Shoot->KeepsCorrections();
    OpenPhotoThen(neighbour, [this, after, keep] {
        if (!keep) {
            ResetCorrectionControls();
            // The photo starts from the defaults: nothing of its own to save yet.
            CurrentPhoto->MarkSaved(CurrentSavedState());
        }
        if (after) AfterRadio->click();
    });
}

void MainWindow::CopyCorrections() {
    if (!PhotoLoaded()) return;
    Copied =
        CopiedEdit{CurrentCorrections(), FrameOf(CurrentFramePart(), CurrentPhoto->Width(), CurrentPhoto->Height())};
    Shoot->Enable(true, true);
    ShowPassingStatus(QStringLiteral("Corrections copied"));
}

// Without the frame the photo keeps its own; with it a hand-made frame lands on the
// same share of this photo, and "Auto" places it anew.
void MainWindow::PasteCorrections() {
    if (!PhotoLoaded() || !Copied) return;
    const bool lensAndFrame = Shoot->PastesLensAndFrame();
    const Corrections values = PastedCorrections(CurrentCorrections(), Copied->Values, lensAndFrame);
    std::optional<CropRect> frame = CurrentFramePart();
    if (lensAndFrame && Copied->Frame) frame = FrameCrop(*Copied->Frame, CurrentPhoto->Width(), CurrentPhoto->Height());
    ApplyCorrections(values, frame);
    ShowStatus(lensAndFrame ? QStringLiteral("Corrections, lens and frame pasted")
                            : QStringLiteral("Corrections pasted"));
}

}  // namespace kelvaro
