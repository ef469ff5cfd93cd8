#pragma once
// What a render asks of the main window, answered with its widgets: the
// window's input is handled between columns, the values come from the
// controls, full-size progress goes to the progress bar.

#include "engine/RenderHost.h"

namespace kelvaro {

class MainWindow;

class PreviewRenderHost : public RenderHost {
public:
    explicit PreviewRenderHost(MainWindow& form) : Form(form) {}

    void ProcessPendingMessages() override;
    Corrections CurrentCorrections() override;
    void SetProgress(int percent) override;

protected:
    MainWindow& Form;
};

}  // namespace kelvaro
