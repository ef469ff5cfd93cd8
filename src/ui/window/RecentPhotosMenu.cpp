/*
 * Keeps a list of recently loaded photos and offers it as a right-click menu on the load button.
 * Each time a loaded photo changes, it is added to the list in the file beside the window's
 * settings. The menu is rebuilt from that file at every right-click. A chosen entry is checked to
 * exist before PhotoChosen goes out. A missing one is removed from the list and reported through
 * Said instead.
 */
#include "ui/window/RecentPhotosMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "ui/window/PhotoDocument.h"
#include "ui/settings/RecentPhotos.h"
#include "ui/settings/WindowSettings.h"

namespace kelvaro {

namespace {

// Longest folder text shown in an entry, in characters; longer ones are cut in the middle.
constexpr int kShownFolderLength = 60;

QString ShownFolder(const QString& folder) {
    QString shown = QDir::toNativeSeparators(folder);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The separator check keeps a sibling such as "/home/uv" from matching the home "/home/u";
    // only the home itself or a path inside it becomes "~".
    if (shown == home || shown.startsWith(home + QDir::separator())) shown = u'~' + shown.mid(home.size());
    if (shown.size() > kShownFolderLength)
        shown = shown.left(kShownFolderLength / 2 - 1) + QStringLiteral("\u2026") + shown.right(kShownFolderLength / 2);
    return shown;
}

}  // namespace

RecentPhotosMenu::RecentPhotosMenu(QWidget& window, QPushButton& loadButton, const PhotoDocument& document,
                                   std::function<QString()> settingsFile)
    : QObject(&window), SettingsFile(std::move(settingsFile)), Photos(new QMenu(&window)) {
    setObjectName(QStringLiteral("RecentPhotosMenu"));
    Photos->setObjectName(QStringLiteral("RecentPhotos"));
    QPushButton* load = &loadButton;
    // Without this policy a right-click would not emit customContextMenuRequested.
    load->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString tip = load->toolTip();
    load->setToolTip((tip.isEmpty() ? QStringLiteral("Load image") : tip) +
                     QStringLiteral("; right-click for the recent photos"));
    // Filled at each right-click so the menu shows the list as it stands. `at` is in the button's
    // coordinates, so it is mapped to the screen for the popup.
    connect(load, &QWidget::customContextMenuRequested, this, [this, load](const QPoint& at) {
        Fill();
        Photos->popup(load->mapToGlobal(at));
    });
    // The window's path is read at each load: the settings file's place is
    // settled only at the first show.
    connect(&document, &PhotoDocument::PhotoChanged, this, [this, &document] {
        // Only a photo that actually loaded is added, and always by its absolute path.
        if (document.Loaded()) RecentPhotos(SettingsPath()).Add(QFileInfo(document.Path).absoluteFilePath());
    });
}

// Recomputed at each call, because the settings file's place can change after construction.
QString RecentPhotosMenu::SettingsPath() const { return WindowSettingsPath(SettingsFile()); }

void RecentPhotosMenu::Fill() {
    Photos->clear();
    const QStringList photos = RecentPhotos(SettingsPath()).List();
    if (photos.isEmpty()) {
        // A disabled placeholder, so the menu still opens and says why it is empty.
        Photos->addAction(QStringLiteral("No recent photos"))->setEnabled(false);
        return;
    }
    for (const QString& photo : photos) {
        // Shoots reuse their cameras' names (DSC_0001.JPG in every folder): the folder tells them apart.
        const QFileInfo file(photo);
        QAction* entry =
            Photos->addAction(file.fileName() + QStringLiteral("  \u2014  ") + ShownFolder(file.absolutePath()));
        entry->setToolTip(QDir::toNativeSeparators(photo));
        entry->setData(photo);
        // The path is captured by value, so each entry keeps its own photo when the menu is
        // cleared and refilled.
        connect(entry, &QAction::triggered, this, [this, photo] { Choose(photo); });
    }
}

void RecentPhotosMenu::Choose(const QString& photo) {
    // Existence is checked only at the moment of choosing. A missing file never reaches
    // PhotoChosen.
    if (!QFileInfo(photo).isFile()) {
        RecentPhotos(SettingsPath()).Remove(photo);
        emit Said(QStringLiteral("Not found, removed from the list: ") + QFileInfo(photo).fileName());
        return;
    }
    emit PhotoChosen(photo);
}

}  // namespace kelvaro
