#pragma once
// "Load image"'s context menu: the last ten photos, newest first. Choosing one
// loads it as "Load image" would; one that no longer exists leaves the list
// with a status text. Every photo loaded joins the list.

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QPushButton;
class QWidget;

namespace kelvaro {

class PhotoDocument;

class RecentPhotosMenu : public QObject {
    Q_OBJECT

public:
    // Offered by "Load image"'s context menu; the list is kept beside the settings
    // file `settingsFile` names when a photo of `document` loads.
    RecentPhotosMenu(QWidget& window, QPushButton& load, const PhotoDocument& document,
                     std::function<QString()> settingsFile);

    QMenu* Menu() const { return Photos; }
    // The menu's entries from the list as it stands now.
    void Fill();
    void Choose(const QString& photo);

signals:
    // A photo of the list that still exists, to open as "Load image" would.
    void PhotoChosen(const QString& path);
    void Said(const QString& text);

private:
    QString SettingsPath() const;

    std::function<QString()> SettingsFile;
    QMenu* Photos;
};

}  // namespace kelvaro
