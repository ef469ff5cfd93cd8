#pragma once
// What the window keeps between runs beyond the 1024-byte settings file, whose
// format stays as it is: Qt's own settings in kelvaro.ini beside that file.

#include <QString>

namespace kelvaro {

QString WindowSettingsPath(const QString& settingsFilePath);

}  // namespace kelvaro
