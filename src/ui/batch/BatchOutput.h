#pragma once
// Where a batch writes each photo's result and under which name: into the folder
// "Kelvaro" beside each photo or into one chosen folder, in the photo's format or
// one for all, under the photo's name or a pattern such as "{stem}_kv".

#include <QString>
#include <QStringList>

namespace kelvaro {

enum class BatchFormat { AsPhoto, Jpg, Tiff };

struct BatchOutput {
    bool BesidePhotos = true;  // else into Folder
    QString Folder;
    BatchFormat Format = BatchFormat::AsPhoto;
    bool NamedByPattern = false;  // else each result keeps its photo's name
    QString Pattern = QStringLiteral("{stem}_kv");
    bool SkipExisting = false;  // leave a result that is already there
};

// The folder beside each photo that takes its result unless another is chosen.
QString BesidePhotoFolder(const QString& photo);

QString OutputFolderFor(const QString& photo, const BatchOutput& output);
QString ResultPathFor(const QString& photo, const BatchOutput& output);
bool WritesTiff(const QString& photo, const BatchOutput& output);

// Why these choices cannot name results, or empty.
QString CheckBatchOutput(const BatchOutput& output);

}  // namespace kelvaro
