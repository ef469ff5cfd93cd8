#pragma once
// kelvaro.dat: the 1024-byte settings record on disk, byte for byte.

#include <QString>

#include "imageio/Status.h"
#include "ui/SettingsRecord.h"

namespace kelvaro {

// The program's own folder while it can be written to (a copy run from a
// folder of its own), else the user's configuration folder (an installed copy).
QString SettingsFilePath(const QString& programFolder);

// False, with the record untouched, when the file cannot be opened; a file of
// any length but 1024 bytes also leaves the record untouched.
bool ReadSettingsFile(const QString& path, SettingsRecord& record);

// Complete or not at all: an older file survives a failed write.
Status WriteSettingsFile(const QString& path, const SettingsRecord& record);

}  // namespace kelvaro
