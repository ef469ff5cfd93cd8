#pragma once
// kelvaro.dat: the 1024-byte settings record on disk, byte for byte.

#include <QString>

#include "imageio/Status.h"
#include "presets/SettingsRecord.h"

namespace kelvaro {

// kelvaro.dat in the settings folder (presets/SettingsFolder.h).
QString SettingsFilePath();

// The file the start reads. A kelvaro.dat beside the program, kept there by
// a copy that used to write its settings in its own folder, is copied to
// settingsPath when that does not exist yet, so it is read this once and the
// user's own file from then on. The copy keeps every byte; a file beside the
// program of any length but 1024 bytes is left alone. Only when the copy cannot
// be written does this run read the file beside the program itself.
QString SettingsFileToRead(const QString& programFolder, const QString& settingsPath);

// False, with the record untouched, when the file cannot be opened; a file of
// any length but 1024 bytes also leaves the record untouched.
bool ReadSettingsFile(const QString& path, SettingsRecord& record);

// Complete or not at all: an older file survives a failed write.
Status WriteSettingsFile(const QString& path, const SettingsRecord& record);

}  // namespace kelvaro
