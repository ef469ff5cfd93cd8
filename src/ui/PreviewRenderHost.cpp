/*
 * Each engine callback is passed straight on: the call processes pending events, or forwards to
 * the main window's corrections or progress display.
 */
#include "ui/PreviewRenderHost.h"

#include <QCoreApplication>

#include "ui/MainWindow.h"

namespace kelvaro {

void PreviewRenderHost::ProcessPendingMessages() { QCoreApplication::processEvents(); }

Corrections PreviewRenderHost::CurrentCorrections() { return Form.CurrentCorrections(); }

void PreviewRenderHost::SetProgress(int percent) { Form.ShowProgress(percent); }

}  // namespace kelvaro
