/*
 * Turns the BatchOutput choices into each photo's result folder, format and full path, and checks
 * the choices before a run. ResultPathFor joins the folder from OutputFolderFor with the name
 * NamedResult builds from the pattern and forced extension. WritesTiff decides TIFF from the
 * chosen format or, for AsPhoto, from the photo's name.
 */
#include "ui/batch/BatchOutput.h"

#include <QDir>
#include <QFileInfo>

#include "imageio/TiffName.h"
#include "processing/ResultNaming.h"
#include "ui/batch/BatchFolderScan.h"
#include "ui/common/LocalFileName.h"

namespace kelvaro {

QString BesidePhotoFolder(const QString& photo) { return QFileInfo(photo).absolutePath() + QStringLiteral("/Kelvaro"); }

QString OutputFolderFor(const QString& photo, const BatchOutput& output) {
    // cleanPath drops a trailing separator, so "/out/" becomes "/out" and the '/' appended by
    // ResultPathFor is not doubled.
    return output.BesidePhotos ? BesidePhotoFolder(photo) : QDir::cleanPath(output.Folder);
}

bool WritesTiff(const QString& photo, const BatchOutput& output) {
    switch (output.Format) {
    case BatchFormat::Jpg: return false;
    case BatchFormat::Tiff: return true;
    case BatchFormat::AsPhoto: break;
    }
    // Reached only for AsPhoto, which the switch leaves to the photo's own name.
    return IsTiffName(LocalFileName(photo));
}

QString ResultPathFor(const QString& photo, const BatchOutput& output) {
    ResultNaming naming;
    if (output.NamedByPattern) naming.Pattern = output.Pattern.toStdString();
    if (output.Format == BatchFormat::Jpg) naming.Extension = ".jpg";
    if (output.Format == BatchFormat::Tiff) naming.Extension = ".tif";
    // The photo's own extension stays when its format does, whatever its letter case.
    const std::string name = NamedResult(QFileInfo(photo).fileName().toStdString(), naming).string();
    return OutputFolderFor(photo, output) + u'/' + QString::fromStdString(name);
}

QString CheckBatchOutput(const BatchOutput& output) {
    // A folder made only of spaces counts as none chosen.
    if (!output.BesidePhotos && output.Folder.trimmed().isEmpty()) return QStringLiteral("Choose the output folder.");
    if (output.NamedByPattern) {
        const std::string problem = CheckNamePattern(output.Pattern.toStdString());
        if (!problem.empty()) return QStringLiteral("Names: ") + QString::fromStdString(problem) + u'.';
    }
    return {};
}

}  // namespace kelvaro
