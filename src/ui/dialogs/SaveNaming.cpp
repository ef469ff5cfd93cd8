#include "ui/dialogs/SaveNaming.h"

#include <QDir>
#include <QFileInfo>

namespace kelvaro {

QString ProposedSaveName(const QString& photoPath) {
    const QFileInfo photo(photoPath);
    QString name = photo.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.insert(dot, QStringLiteral("_kv"));
    return QDir(photo.path()).filePath(name);
}

// Cameras write JPG and TIF in capitals and the file chooser compares letter
// case, so both spellings are listed.
SaveFileQuestion SaveQuestionFor(const QString& photoPath, bool tiffPhoto) {
    SaveFileQuestion question;
    question.ProposedName = ProposedSaveName(photoPath);
    if (tiffPhoto) {
        question.DefaultSuffix = QStringLiteral("tif");
        question.Filter = QStringLiteral("TIF images (*.tif *.tiff *.TIF *.TIFF)");
    } else {
        question.DefaultSuffix = QStringLiteral("jpg");
        question.Filter = QStringLiteral("JPG images (*.jpg *.jpeg *.JPG *.JPEG)");
    }
    return question;
}

}  // namespace kelvaro
