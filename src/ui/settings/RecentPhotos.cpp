/*
 * Reads and writes a capped, newest-first list of paths under one key of an INI settings file,
 * cleaning the stored list on every read.
 */
#include "ui/settings/RecentPhotos.h"

#include <QSettings>
#include <utility>

namespace kelvaro {

namespace {

const QString kKey = QStringLiteral("RecentPhotos");

}  // namespace

RecentPhotos::RecentPhotos(QString settingsPath) : SettingsPath(std::move(settingsPath)) {}

QStringList RecentPhotos::List() const {
    const QSettings settings(SettingsPath, QSettings::IniFormat);
    QStringList photos = settings.value(kKey).toStringList();
    photos.removeAll(QString());
    // The first occurrence of a duplicate is kept, so the newer position wins.
    photos.removeDuplicates();
    if (photos.size() > kLength) photos.resize(kLength);
    return photos;
}

void RecentPhotos::Add(const QString& photo) {
    QStringList photos = List();
    photos.removeAll(photo);
    // E.g. [a, b, c] with Add(b) becomes [b, a, c].
    photos.prepend(photo);
    if (photos.size() > kLength) photos.resize(kLength);
    Store(photos);
}

void RecentPhotos::Remove(const QString& photo) {
    QStringList photos = List();
    // Nothing is written when the photo was not listed.
    if (photos.removeAll(photo) > 0) Store(photos);
}

// QSettings writes through a temporary file and a rename.
void RecentPhotos::Store(const QStringList& photos) {
    QSettings settings(SettingsPath, QSettings::IniFormat);
    settings.setValue(kKey, photos);
    settings.sync();
}

}  // namespace kelvaro
