#pragma once
// The main window's answers during a full-size render. The window keeps painting
// and the progress bar moves, but input waits until the render has finished:
// a handler running in the middle of it could choose another lens, load
// another photo or move the frame while the render still reads them.

#include "ui/PreviewRenderHost.h"

namespace kelvaro {

class FullSizeRenderHost : public PreviewRenderHost {
public:
    using PreviewRenderHost::PreviewRenderHost;

    void ProcessPendingMessages() override;
};

}  // namespace kelvaro
