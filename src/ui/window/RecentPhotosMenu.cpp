#include "ui/window/RecentPhotosMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "ui/window/MainWindow.h"
#include "ui/settings/RecentPhotos.h"
#include "ui/settings/WindowSettings.h"

namespace kelvaro {

RecentPhotosMenu::RecentPhotosMenu(MainWindow& window, QPushButton& loadButton)
    : QObject(&window), Window(window), Photos(new QMenu(&window)) {
    setObjectName(QStringLiteral("RecentPhotosMenu"));
    Photos->setObjectName(QStringLiteral("RecentPhotos"));
    QPushButton* load = &loadButton;
    load->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString tip = load->toolTip();
    load->setToolTip((tip.isEmpty() ? QStringLiteral("Load image") : tip) +
                     QStringLiteral("; right-click for the recent photos"));
    connect(load, &QWidget::customContextMenuRequested, this, [this, load](const QPoint& at) {
        Fill();
        Photos->popup(load->mapToGlobal(at));
    });
    // The window's path is read at each load: the settings file's place is
    // settled only at the first show.
    connect(&Window.Document(), &PhotoDocument::PhotoChanged, this, [this] {
        if (Window.Document().Loaded())
            RecentPhotos(SettingsPath()).Add(QFileInfo(Window.Document().Path).absoluteFilePath());
    });
}

QString RecentPhotosMenu::SettingsPath() const { return WindowSettingsPath(Window.SettingsFile()); }

void RecentPhotosMenu::Fill() {
    Photos->clear();
    const QStringList photos = RecentPhotos(SettingsPath()).List();
    if (photos.isEmpty()) {
        Photos->addAction(QStringLiteral("No recent photos"))->setEnabled(false);
        return;
    }
    for (const QString& photo : photos) {
        QAction* entry = Photos->addAction(QFileInfo(photo).fileName());
        entry->setToolTip(QDir::toNativeSeparators(photo));
        entry->setData(photo);
        connect(entry, &QAction::triggered, this, [this, photo] { Choose(photo); });
    }
}

void RecentPhotosMenu::Choose(const QString& photo) {
    if (!QFileInfo(photo).isFile()) {
        RecentPhotos(SettingsPath()).Remove(photo);
        Window.ShowStatus(QStringLiteral("Not found, removed from the list: ") + QFileInfo(photo).fileName());
        return;
    }
    Window.OpenPhoto(photo);
}

}  // namespace kelvaro
