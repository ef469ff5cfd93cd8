#include "ui/window/ProgramWindows.h"

#include <QFileInfo>

#include "ui/dialogs/AboutDialog.h"
#include "ui/batch/BatchDialog.h"
#include "ui/window/CommandLine.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/dialogs/UnsavedWorkDialog.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/window/PhotoDropTarget.h"
#include "ui/window/RecentPhotosMenu.h"
#include "ui/window/UndoControl.h"
#include "ui/window/WindowShortcuts.h"

namespace kelvaro {

std::unique_ptr<MainWindow> CreateProgramWindows(ModalQuestions& questions) {
    auto window = std::make_unique<MainWindow>(questions);
    auto* options = new OptionsDialog(window.get());
    window->AttachDialogs(new AboutDialog(window.get()), options, new SaveChoicesDialog(window.get()),
                          new UnsavedWorkDialog(window.get()), new BatchDialog(window.get(), *window));
    MainWindow* lensSource = window.get();
    options->ReadLensChoices = [lensSource] { return lensSource->CurrentLensChoices(); };
    // Attached to the finished window: they are handed its controls and follow its signals.
    const WindowParts parts = window->Parts();
    new UndoControl(*window, parts);
    new PhotoDropTarget(*window);
    AddWindowShortcuts(*window, parts);
    new RecentPhotosMenu(*window, *parts.Load);
    return window;
}

QString StartupPhotoFromArguments(const QStringList& arguments) {
    const QStringList photos = ReadCommandLine(arguments.mid(1)).Photos;
    return photos.isEmpty() ? QString() : QFileInfo(photos.front()).absoluteFilePath();
}

}  // namespace kelvaro
