#pragma once
// What a render asks of the main window, answered with its widgets: the
// window's input is handled between columns, the values come from the
// controls, the preview is drawn into AfterPreview and shown on the canvas.

#include "engine/RenderHost.h"

namespace kelvaro {

class MainWindow;

class PreviewRenderHost : public RenderHost {
public:
    explicit PreviewRenderHost(MainWindow& form) : Form(form) {}

    void ProcessPendingMessages() override;
    Corrections CurrentCorrections() override;
    ImageBuffer OpenPreviewTarget(int width, int height) override;
    void ClosePreviewTarget() override {}
    PixelRect DisplayPreview() override;
    int PreviewControlWidth() override;
    void PlaceCropFrame(const CropFramePlacement& placement) override;

    void BeginFullSize() override;
    void SetProgress(int percent) override;
    void EndFullSize() override;
    bool CropToFrame() override;
    CropOpening CurrentCropOpening() override;

private:
    MainWindow& Form;
};

}  // namespace kelvaro
