/*
 * Builds the main window and wires up the helpers that serve it. The dialogs are created as the
 * window's children and attached to it. Undo, drag and drop, the keys and the recent-photos menu
 * are then created from one copy of the window's parts and connected to the window's signals. It
 * also turns the command line into the photo to open at start.
 */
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
    // Kept as a pointer so its lens-choice reader can be set once it has been attached.
    auto* options = new OptionsDialog(window.get());
    window->AttachDialogs(new AboutDialog(window.get()), options, new SaveChoicesDialog(window.get()),
                          new UnsavedWorkDialog(window.get()), new BatchDialog(window.get(), *window));
    // Asked again each time, so the dialog reads the window's lens choices as they are at that
    // moment, not as they were when it was built.
    options->ReadLensChoices = [w = window.get()] { return w->CurrentLensChoices(); };
    // Attached to the finished window: they are handed its controls and follow its signals.
    const WindowParts parts = window->Parts();
    MainWindow* w = window.get();
    auto* undo = new UndoControl(*w, *w, w->Document(), parts);
    // A refresh or a user's move of the frame records a step. A detected lens restarts the history
    // at the detected values. A frame placed by the render is folded into the current step.
    QObject::connect(w, &MainWindow::RefreshRan, undo, &UndoControl::Record);
    QObject::connect(w, &MainWindow::FrameChangedByUser, undo, &UndoControl::Record);
    QObject::connect(w, &MainWindow::LensDetected, undo, &UndoControl::StartFromHere);
    QObject::connect(w, &MainWindow::FrameFollowedRender, undo, &UndoControl::FrameFollowed);

    // The predicate is checked at each drop, so drops are refused only while a save or a batch is
    // running.
    auto* drops = new PhotoDropTarget(*w, [w] {
        return w->Activity() == WindowActivity::Saving || w->Activity() == WindowActivity::Batch;
    });
    QObject::connect(drops, &PhotoDropTarget::PhotoDropped, w, &MainWindow::OpenPhoto);
    QObject::connect(drops, &PhotoDropTarget::Refused, w, &MainWindow::ShowStatus);

    AddWindowShortcuts(*w, parts);

    auto* recent = new RecentPhotosMenu(*w, *parts.Load, w->Document(), [w] { return w->SettingsFile(); });
    QObject::connect(recent, &RecentPhotosMenu::PhotoChosen, w, &MainWindow::OpenPhoto);
    QObject::connect(recent, &RecentPhotosMenu::Said, w, &MainWindow::ShowStatus);
    return window;
}

QString StartupPhotoFromArguments(const QStringList& arguments) {
    // mid(1) drops the program's name. For example, ["kelvaro", "a.jpg", "b.jpg"] gives "a.jpg",
    // which is made absolute against the current directory.
    const QStringList photos = ReadCommandLine(arguments.mid(1)).Photos;
    return photos.isEmpty() ? QString() : QFileInfo(photos.front()).absoluteFilePath();
}

}  // namespace kelvaro
