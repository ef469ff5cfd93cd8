#pragma once
// Photos dropped on the main window: one JPG or TIFF file loads as if chosen
// with "Load image"; anything else is refused with a short status text.

#include <QObject>
#include <QString>

class QMimeData;

namespace kelvaro {

class MainWindow;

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
    explicit PhotoDropTarget(MainWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& Window;
};

}  // namespace kelvaro
