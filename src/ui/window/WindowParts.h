#pragma once
// The main window's own controls that the parts beside it serve (undo, the keys,
// the keyboard's way back to the picture, the recent photos), handed to them typed
// when they are attached: no part looks a control up by name, and none reaches a
// dialog's controls by walking the window's children.

#include <vector>

class QAbstractButton;
class QAbstractSpinBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace kelvaro {

struct WindowParts {
    // Every slider and box of a value of the photo's edit.
    std::vector<QSlider*> Sliders;
    std::vector<QAbstractSpinBox*> Boxes;
    // The preview area, which also holds the crop frame, the 1:1 view and the split line.
    QWidget* Picture = nullptr;
    // The buttons the window's keys press.
    QPushButton* Load = nullptr;
    QAbstractButton* ProcessSave = nullptr;
    QAbstractButton* Batch = nullptr;
    QAbstractButton* Grid = nullptr;
    QAbstractButton* Options = nullptr;
    QAbstractButton* About = nullptr;
    QRadioButton* Before = nullptr;
    QRadioButton* After = nullptr;
    // Moving through a shoot.
    QAbstractButton* Previous = nullptr;
    QAbstractButton* Next = nullptr;
    QAbstractButton* Copy = nullptr;
    QAbstractButton* Paste = nullptr;
};

}  // namespace kelvaro
