/*
 * Lists a folder's photos in one shared order: ListedBefore sorts names with letter case folded,
 * and both ScanBatchFolder and PhotosInFolder sort with it. ScanBatchFolder takes the loaded
 * photo's extension, chooses the JPG or TIFF patterns for it and gathers matching names pattern by
 * pattern. PhotosInFolder keeps the files whose names IsPhotoName accepts, as full paths, and
 * NeighbourPhoto steps through that same list, so its before and after match the batch's order.
 */
#include "ui/batch/BatchFolderScan.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "processing/ResultNaming.h"
#include "ui/batch/BatchOutput.h"
#include "ui/common/LocalFileName.h"

namespace kelvaro {

namespace {

QString WithSeparator(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

}  // namespace

// The cameras' own folders list their photos by name, letter case ignored,
// and the batch counts "file i of n" in the order the photographer sees them.
bool ListedBefore(const QString& a, const QString& b) {
    // Names equal apart from case, such as "a.jpg" and "A.jpg", fall back to an exact comparison,
    // so "A.jpg" (code 65) sorts before "a.jpg" (97) and the order stays strict and repeatable.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QStringList BatchPatternsFor(const QString& extension) {
    static const QStringList jpg{".jpg", ".JPG", ".jpeg", ".JPEG"};
    static const QStringList tif{".tif", ".TIF", ".tiff", ".TIFF"};
    // QDir::CaseSensitive is never passed with these patterns, so "*.jpg" also finds "X.JPG".
    if (jpg.contains(extension)) return {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};
    if (tif.contains(extension)) return {QStringLiteral("*.tif"), QStringLiteral("*.tiff")};
    return {};
}

BatchFolder ScanBatchFolder(const QString& photoPath) {
    const QFileInfo photo(photoPath);
    BatchFolder found;
    found.InputFolder = WithSeparator(photo.absolutePath());
    found.OutputFolder = BesidePhotoFolder(photoPath) + u'/';

    const QString name = photo.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The extension keeps its dot, for example ".JPEG". A name without a dot gives an empty
    // extension, no patterns and an empty FileList.
    const QString extension = dot < 0 ? QString() : name.mid(dot);

    const QDir folder(found.InputFolder);
    QSet<QString> listed;
    for (const QString& pattern : BatchPatternsFor(extension)) {
        QStringList names =
            folder.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Each pattern's names are sorted separately, so every "*.jpg" name comes before any
        // "*.jpeg" name.
        std::sort(names.begin(), names.end(), ListedBefore);
        for (const QString& entry : names) {
            if (listed.contains(entry)) continue;
            listed.insert(entry);
            found.FileList << entry;
        }
    }
    return found;
}

QStringList PhotosInFolder(const QString& folder) {
    const QDir dir(folder);
    QStringList photos;
    // Only plain files count, and sub-folders are not entered. Hidden files are included.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (IsPhotoName(LocalFileName(name))) photos << dir.absoluteFilePath(name);
    }
    std::sort(photos.begin(), photos.end(), ListedBefore);
    return photos;
}

QString NeighbourPhoto(const QString& photo, int step) {
    const QFileInfo file(photo);
    const QStringList photos = PhotosInFolder(file.absolutePath());
    const qsizetype at = photos.indexOf(file.absoluteFilePath());
    // A photo not listed (another extension, or gone) has its place by name.
    qsizetype place = at;
    // Example: the photos are [a, c, e] and the photo is b, which is not listed. lower_bound gives
    // place 1 (c). A step of -1 reaches 0 (a). For step +1 the place first drops to 0, because c
    // already lies after b, so the result is 1 (c).
    if (at < 0) {
        place = std::lower_bound(photos.begin(), photos.end(), file.absoluteFilePath(), ListedBefore) - photos.begin();
        if (step > 0) --place;
    }
    const qsizetype wanted = place + step;
    // Stepping past either end gives an empty string rather than wrapping round.
    return wanted >= 0 && wanted < photos.size() ? photos[wanted] : QString();
}

}  // namespace kelvaro
