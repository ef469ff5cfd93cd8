#pragma once
// What undo reads of the photo being edited and how it sets a step back: the
// window is one, and undo needs nothing else of it.

#include "session/UndoHistory.h"
#include "ui/window/WindowActivity.h"

namespace kelvaro {

class EditedPhoto {
public:
    // The corrections and the crop frame on screen now.
    virtual EditState CurrentEdit() const = 0;
    // Program code is setting the controls: what they do is not the user's step.
    virtual bool SettingControls() const = 0;
    virtual bool PhotoLoaded() const = 0;
    virtual WindowActivity Activity() const = 0;
    // Every control and the frame set to the step at once, then one refresh.
    virtual void ShowEdit(const EditState& state) = 0;

protected:
    ~EditedPhoto() = default;
};

}  // namespace kelvaro
