#pragma once
// File names leave Qt in the system's own encoding, the form the image and
// metadata code open them by.

#include <QFile>
#include <QString>
#include <string>

namespace kelvaro {

inline std::string LocalFileName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace kelvaro
