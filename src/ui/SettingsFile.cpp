/*
 * Locates, reads and writes the fixed-size settings record. Its bytes go to and from the file
 * unchanged: a read goes through a spare record, and a write goes through AtomicFileWrite.
 */
#include "ui/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>

#include "imageio/AtomicFileWrite.h"
#include "ui/LocalFileName.h"

namespace kelvaro {

namespace {

const QString kSettingsFileName = QStringLiteral("kelvaro.dat");

}  // namespace

QString SettingsFilePath(const QString& programFolder) {
    const QFileInfo folder(programFolder);
    // A missing or unwritable program folder sends the file to the per-user configuration folder.
    if (!programFolder.isEmpty() && folder.isDir() && folder.isWritable())
        return QDir(programFolder).filePath(kSettingsFileName);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(kSettingsFileName);
}

bool ReadSettingsFile(const QString& path, SettingsRecord& record) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // A file that opens but has the wrong size still counts as read, so the caller keeps its
    // defaults.
    if (file.size() != static_cast<qint64>(SettingsRecord::Size)) return true;
    SettingsRecord fresh;
    const qint64 got = file.read(reinterpret_cast<char*>(fresh.Bytes.data()), SettingsRecord::Size);
    // A short read leaves fresh unused, so the caller's record changes only on a full read.
    if (got == static_cast<qint64>(SettingsRecord::Size)) record = fresh;
    return true;
}

Status WriteSettingsFile(const QString& path, const SettingsRecord& record) {
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Status::Failure("Cannot write " + path.toStdString() + ": cannot create its folder");
    AtomicFileWrite file(LocalFileName(path));
    if (Status begun = file.Begin(); !begun.ok()) return begun;
    // A short write hands errno to the writer, and Commit's status is what the caller then
    // receives.
    if (std::fwrite(record.Bytes.data(), 1, record.Bytes.size(), file.Stream()) != record.Bytes.size())
        file.NoteWriteError(errno);
    return file.Commit();
}

}  // namespace kelvaro
