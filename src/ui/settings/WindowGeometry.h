#pragma once
// How the main window is sized for the screen it opens on.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kelvaro {

// The window as laid out before its first show.
inline constexpr QSize kDesignedWindowSize{1089, 667};
inline constexpr int kTopBarHeight = 40;
// The smallest the user may make it.
inline constexpr QSize kSmallestWindowSize{1000, 640};
// Wide enough that every correction slider is at least 180 pixels long: a
// shorter one turns a 2-pixel drag of a rotation into a jump of degrees.
inline constexpr int kRightColumnWidth = 394;

struct MainWindowSize {
    int PreviewSize = 800;  // longer edge of the preview bitmaps
    QSize WindowSize;
    int LeftShift = 0;  // how far the window moves left of its centred place
};

// Screens at least 1440 wide and 1024 high get the large preview.
MainWindowSize ChooseMainWindowSize(QSize screen);

// Top-left corner: centred as designed, moved left by the shift, 20 pixels down.
QPoint MainWindowPosition(const QRect& screen, const MainWindowSize& size);

// Folders are held with a trailing separator; a root already has one.
QString FolderWithSeparator(const QString& folder);

}  // namespace kelvaro
