#pragma once
// The photos of a folder: those a batch starts with (every name in the loaded photo's
// folder of the loaded photo's family, JPG or TIFF, and the folder the results go to),
// those a folder adds to the batch, and the photo before or after the loaded one.

#include <QString>
#include <QStringList>

namespace kelvaro {

struct BatchFolder {
    QString InputFolder;   // the photo's folder, ending in a separator
    QString OutputFolder;  // InputFolder + "Kelvaro" + separator
    QStringList FileList;  // names only, no folder
};

// The name patterns searched for a photo of this extension (dot included), in
// search order; none for an extension outside the eight exact forms
// .jpg .JPG .jpeg .JPEG .tif .TIF .tiff .TIFF.
QStringList BatchPatternsFor(const QString& extension);

// The order of a folder's photos: by name, letter case ignored.
bool ListedBefore(const QString& a, const QString& b);

// Lists the folder of `photoPath` for each pattern in turn, letter case
// ignored, entries of every kind; a name found twice is listed once.
BatchFolder ScanBatchFolder(const QString& photoPath);

// The JPG and TIFF photos of a folder (not of its sub-folders), as full paths in the
// order the photographer sees them.
QStringList PhotosInFolder(const QString& folder);

// The photo `step` places after `photo` (before it when negative) among its folder's
// photos; empty past either end.
QString NeighbourPhoto(const QString& photo, int step);

}  // namespace kelvaro
