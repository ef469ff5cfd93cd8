#include "ui/settings/WindowGeometry.h"

#include <QDir>
#include <algorithm>

namespace kelvaro {

MainWindowSize ChooseMainWindowSize(QSize screen) {
    // The windows are wider than designed by what the column gained, so the preview keeps its size.
    if (screen.height() >= 1024 && screen.width() >= 1440) return {1024, QSize(1440, 840), 252};
    return {800, QSize(1220, 671), 0};
}

QPoint MainWindowPosition(const QRect& screen, const MainWindowSize& size) {
    const int centred = screen.left() + (screen.width() - kDesignedWindowSize.width()) / 2;
    return {std::max(screen.left(), centred - size.LeftShift), screen.top() + 20};
}

QString FolderWithSeparator(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

}  // namespace kelvaro
