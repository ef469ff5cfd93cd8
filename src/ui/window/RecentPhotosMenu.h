#pragma once
// "Load image"'s context menu: the last ten photos, newest first. Choosing one
// loads it as "Load image" would; one that no longer exists leaves the list
// with a status text. Every photo loaded joins the list.

#include <QObject>
#include <QString>

class QMenu;
class QPushButton;

namespace kelvaro {

class MainWindow;

class RecentPhotosMenu : public QObject {
    Q_OBJECT

public:
    // Offered by "Load image"'s context menu.
    RecentPhotosMenu(MainWindow& window, QPushButton& load);

    QMenu* Menu() const { return Photos; }
    // The menu's entries from the list as it stands now.
    void Fill();
    void Choose(const QString& photo);

private:
    QString SettingsPath() const;

    MainWindow& Window;
    QMenu* Photos;
};

}  // namespace kelvaro
