#pragma once
// Creating the program's windows, main window first: its creation sets up the
// engine before any dialog exists, and whatever needs a dialog waits for the
// main window's first show.

#include <QStringList>
#include <memory>

#include "ui/window/MainWindow.h"

namespace kelvaro {

// The main window owns the dialogs (they are its children) and the engine.
std::unique_ptr<MainWindow> CreateProgramWindows(ModalQuestions& questions);

// "kelvaro PHOTO...": the first photo's absolute path, or an empty text when none
// is named. The arguments include the program's name.
QString StartupPhotoFromArguments(const QStringList& arguments);

}  // namespace kelvaro
