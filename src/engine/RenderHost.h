#pragma once
// Everything a render asks of its surroundings. The main window answers with
// widgets; kelvaro-cli and the tests answer headless.

#include <string>

#include "engine/Corrections.h"
#include "engine/ImageBuffer.h"
#include "engine/TLens.h"

namespace kelvaro {

// The crop frame as it stands over the preview control, in the control's pixels.
struct CropOpening {
    int PanelLeftWidth = 0;
    int PanelRightWidth = 0;
    int PanelTopHeight = 0;
    int PanelBottomTop = 0;  // relative to the preview control's top
    int ControlWidth = 0;
};

// Where a preview render puts the crop frame's bars, in the preview control's pixels.
struct CropFramePlacement {
    int PanelTopHeight = 0;
    int PanelBottomTop = 0;  // relative to the preview control's top
    int PanelLeftWidth = 0;
    int PanelRightLeft = 0;
};

class RenderHost {
public:
    virtual ~RenderHost() = default;

    // Lets input through; handlers may change any value meanwhile.
    virtual void ProcessPendingMessages() = 0;
    // A fresh snapshot of every value, as the controls hold them now.
    virtual Corrections CurrentCorrections() = 0;

    // The preview target resized to width x height, filled black and open for
    // direct writing (8-bit channels) until ClosePreviewTarget.
    virtual ImageBuffer OpenPreviewTarget(int width, int height) = 0;
    virtual void ClosePreviewTarget() = 0;
    // Shows the preview target and says where it lies inside the preview control.
    virtual PixelRect DisplayPreview() = 0;
    virtual int PreviewControlWidth() = 0;
    virtual void PlaceCropFrame(const CropFramePlacement& placement) = 0;

    // Full-size work.
    virtual void BeginFullSize() = 0;  // status "Processing....", progress bar shown
    virtual void SetProgress(int percent) = 0;
    virtual void EndFullSize() = 0;    // status "Image saved"
    virtual bool CropToFrame() = 0;    // "Cropped area" chosen in the save dialog
    virtual CropOpening CurrentCropOpening() = 0;
};

}  // namespace kelvaro
