/*
 * Puts kelvaro.ini in the absolute folder of the given settings file, whatever its name.
 */
#include "ui/settings/WindowSettings.h"

#include <QDir>
#include <QFileInfo>

namespace kelvaro {

QString WindowSettingsPath(const QString& settingsFilePath) {
    return QFileInfo(settingsFilePath).absoluteDir().filePath(QStringLiteral("kelvaro.ini"));
}

}  // namespace kelvaro
