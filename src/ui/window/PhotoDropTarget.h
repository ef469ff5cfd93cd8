#pragma once
// Photos dropped on the main window: one JPG or TIFF file loads as if chosen
// with "Load image"; anything else is refused with a short status text.

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace kelvaro {

// The local JPG or TIFF file the data names, or an empty path and the reason
// it is refused.
struct DroppedPhoto {
    QString Path;
    QString Refusal;
};
DroppedPhoto PhotoFromDrop(const QMimeData& data);

class PhotoDropTarget : public QObject {
    Q_OBJECT

public:
    // Drops on `window` are refused while `busy` says it writes.
    PhotoDropTarget(QWidget& window, std::function<bool()> busy);

signals:
    // After the drop has ended, so the program it came from is not held up by
    // the unsaved-work question or the load.
    void PhotoDropped(const QString& path);
    void Refused(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> Busy;
};

}  // namespace kelvaro
