/*
 * Locates, moves over, reads and writes a fixed-size settings record as raw bytes. At the start
 * SettingsFileToRead is called, and its copy goes through the same atomic write as later saves;
 * ReadSettingsFile then reads the path it returns.
 */
#include "ui/settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "imageio/AtomicFileWrite.h"
#include "presets/SettingsFolder.h"
#include "ui/common/LocalFileName.h"

namespace kelvaro {

namespace {

const QString kSettingsFileName = QStringLiteral("kelvaro.dat");

}  // namespace

// The file name is appended directly to the folder's string, with no separator added here.
QString SettingsFilePath() { return QFile::decodeName(SettingsFolder().c_str()) + kSettingsFileName; }

QString SettingsFileToRead(const QString& programFolder, const QString& settingsPath) {
    if (programFolder.isEmpty() || QFileInfo::exists(settingsPath)) return settingsPath;
    const QString beside = QDir(programFolder).filePath(kSettingsFileName);
    QFile file(beside);
    if (!file.open(QIODevice::ReadOnly)) return settingsPath;
    // One byte more than a record is asked for, so a longer file reads Size + 1 bytes and fails
    // the exact-size test.
    const QByteArray bytes = file.read(static_cast<qint64>(SettingsRecord::Size) + 1);
    if (bytes.size() != static_cast<qsizetype>(SettingsRecord::Size)) return settingsPath;
    SettingsRecord record;
    std::memcpy(record.Bytes.data(), bytes.constData(), SettingsRecord::Size);
    return WriteSettingsFile(settingsPath, record).Ok() ? settingsPath : beside;
}

bool ReadSettingsFile(const QString& path, SettingsRecord& record) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() != static_cast<qint64>(SettingsRecord::Size)) return true;
    SettingsRecord fresh;
    const qint64 got = file.read(reinterpret_cast<char*>(fresh.Bytes.data()), SettingsRecord::Size);
    // A short read also leaves the caller's record as it was, since the bytes land in a separate
    // record first.
    if (got == static_cast<qint64>(SettingsRecord::Size)) record = fresh;
    return true;
}

Status WriteSettingsFile(const QString& path, const SettingsRecord& record) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Status::Failure("Cannot write " + path.toStdString() + ": cannot create its folder");
    AtomicFileWrite file(LocalFileName(path));
    if (Status begun = file.Begin(); !begun.Ok()) return begun;
    // A short write is noted on the file object; once Begin has succeeded, Commit's status is
    // returned in every case.
    if (std::fwrite(record.Bytes.data(), 1, record.Bytes.size(), file.Stream()) != record.Bytes.size())
        file.NoteWriteError(errno);
    return file.Commit();
}

}  // namespace kelvaro
