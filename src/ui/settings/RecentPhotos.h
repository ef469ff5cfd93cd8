#pragma once
// The last photos loaded, newest first, kept in the window's settings so that
// they outlive the run. Each call reads or writes the settings afresh, so two
// windows never keep lists of their own.

#include <QString>
#include <QStringList>

namespace kelvaro {

class RecentPhotos {
public:
    static constexpr int kLength = 10;

    explicit RecentPhotos(QString settingsPath);

    QStringList List() const;
    // To the front; an entry already listed moves there rather than twice.
    void Add(const QString& photo);
    void Remove(const QString& photo);

private:
    void Store(const QStringList& photos);

    QString SettingsPath;
};

}  // namespace kelvaro
