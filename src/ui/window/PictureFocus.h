#pragma once
// Where the window's keys go. A value box holds the keyboard only while a value is typed
// into it: Enter commits the value and gives the keyboard back to the picture, a click
// on the picture takes it from any control, and a key no number holds (Space, S, G, ...)
// reaches the window's single-key shortcuts even from a box. So no shortcut ever types
// into a box, and the zoom key zooms after a value was typed.

#include <QObject>

#include "ui/window/WindowParts.h"
#include <vector>

class QWidget;

namespace kelvaro {

class PictureFocus : public QObject {
public:
    // Serves the window's value boxes; a click on anything laid over the picture (the 1:1
    // view, the crop frame's bars, the split line) gives the keyboard to the picture as a
    // click on the picture itself does.
    PictureFocus(QWidget& window, const WindowParts& parts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Picture;
};

}  // namespace kelvaro
