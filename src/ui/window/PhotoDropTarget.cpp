/*
 * Turns a drop on the window into one photo path or a refusal. The event filter lets every drag
 * in, checks the drop with PhotoFromDrop and the busy test, and then emits Refused at once or
 * PhotoDropped on a later turn of the event loop.
 */
#include "ui/window/PhotoDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace kelvaro {

namespace {

bool PhotoSuffix(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("tif") ||
           suffix == QLatin1String("tiff");
}

}  // namespace

DroppedPhoto PhotoFromDrop(const QMimeData& data) {
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>{};
    // Several files are refused before any of them is checked, so a multi-file drop never loads
    // one of them.
    if (urls.size() > 1) return {QString(), QStringLiteral("Drop one photo at a time")};
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return {QString(), QStringLiteral("Only JPG and TIFF files can be dropped here")};
    const QString path = urls.front().toLocalFile();
    // The suffix check ignores case, so "IMG.JPG" passes, but a folder named like a photo is still
    // refused.
    if (!PhotoSuffix(path) || QFileInfo(path).isDir())
        return {QString(), QStringLiteral("Not a JPG or TIFF: ") + QFileInfo(path).fileName()};
    return {path, QString()};
}

PhotoDropTarget::PhotoDropTarget(QWidget& window, std::function<bool()> busy)
    : QObject(&window), Busy(std::move(busy)) {
    setObjectName(QStringLiteral("PhotoDropTarget"));
    window.setAcceptDrops(true);
    // As the filter's parent, the window deletes it when the window itself is deleted.
    window.installEventFilter(this);
}

// Every drag is let in so that its drop can say why it is refused.
bool PhotoDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: static_cast<QDropEvent*>(event)->acceptProposedAction(); return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const DroppedPhoto photo = PhotoFromDrop(*drop->mimeData());
        const bool busy = Busy();
        // While busy, even a valid photo is refused, and the busy reason replaces any other
        // refusal text.
        if (photo.Path.isEmpty() || busy) {
            emit Refused(busy ? QStringLiteral("Busy saving: drop refused") : photo.Refusal);
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        QTimer::singleShot(0, this, [this, path = photo.Path] { emit PhotoDropped(path); });
        return true;
    }
    default: break;
    }
    // Events other than drags and drops pass through unchanged.
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvaro
