#pragma once
// The main window's answers during a full-size render. The window keeps painting
// and the progress bar moves, but input waits until the render has finished:
// a handler running in the middle of it could choose another lens, load
// another photo or move the frame while the render still reads them.

#include <QString>
#include <initializer_list>
#include <vector>

#include "processing/FullSizeSave.h"
#include "ui/PreviewRenderHost.h"

namespace kelvaro {

class FullSizeRenderHost : public PreviewRenderHost {
public:
    using PreviewRenderHost::PreviewRenderHost;

    void ProcessPendingMessages() override;
};

// The shared full-size step run from a window, cut to the crop frame when
// asked, with "Processing...." and the progress bar shown meanwhile: the reason
// it failed, naming the file (`subject` when the failure is not the step's
// own), or empty when the result was written.
QString RenderAndSaveFromWindow(MainWindow& window, RenderHost& host, FullSizeJob job, bool cropToFrame,
                                const QString& subject);

}  // namespace kelvaro
