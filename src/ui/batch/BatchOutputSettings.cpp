/*
 * Reads and writes the batch output choices as keys under "Batch/" in the INI file at
 * settingsPath. LoadBatchOutput starts from a default BatchOutput and uses each field's default
 * for a missing key. StoreBatchOutput writes every field back and syncs at once.
 */
#include "ui/batch/BatchOutputSettings.h"

#include <QSettings>
#include <algorithm>

namespace kelvaro {

namespace {

const QString kBesidePhotos = QStringLiteral("Batch/BesidePhotos");
const QString kFolder = QStringLiteral("Batch/OutputFolder");
const QString kFormat = QStringLiteral("Batch/Format");
const QString kNamedByPattern = QStringLiteral("Batch/NamedByPattern");
const QString kPattern = QStringLiteral("Batch/Pattern");
const QString kSkipExisting = QStringLiteral("Batch/SkipExisting");

}  // namespace

// A value edited by hand to nonsense gives way to the default.
BatchOutput LoadBatchOutput(const QString& settingsPath) {
    const QSettings settings(settingsPath, QSettings::IniFormat);
    BatchOutput output;
    output.BesidePhotos = settings.value(kBesidePhotos, output.BesidePhotos).toBool();
    output.Folder = settings.value(kFolder, output.Folder).toString();
    const int format = settings.value(kFormat, static_cast<int>(output.Format)).toInt();
    // The stored number is clamped to the enum's range, 0 (AsPhoto) to 2 (Tiff). A stored 7
    // becomes Tiff and -1 becomes AsPhoto, while text that is not a number reads as 0, which is
    // AsPhoto.
    output.Format = static_cast<BatchFormat>(std::clamp(format, 0, static_cast<int>(BatchFormat::Tiff)));
    output.NamedByPattern = settings.value(kNamedByPattern, output.NamedByPattern).toBool();
    const QString pattern = settings.value(kPattern, output.Pattern).toString();
    // An empty stored pattern keeps the default "{stem}_kv".
    if (!pattern.isEmpty()) output.Pattern = pattern;
    output.SkipExisting = settings.value(kSkipExisting, output.SkipExisting).toBool();
    return output;
}

void StoreBatchOutput(const QString& settingsPath, const BatchOutput& output) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(kBesidePhotos, output.BesidePhotos);
    settings.setValue(kFolder, output.Folder);
    settings.setValue(kFormat, static_cast<int>(output.Format));
    settings.setValue(kNamedByPattern, output.NamedByPattern);
    settings.setValue(kPattern, output.Pattern);
    settings.setValue(kSkipExisting, output.SkipExisting);
    // Writes the file now instead of leaving it to the QSettings destructor.
    settings.sync();
}

}  // namespace kelvaro
