#pragma once
// What `kelvaro` is asked on its command line. --help and --version are
// answered on the terminal before any window or display is needed.

#include <QString>
#include <QStringList>

namespace kelvaro {

struct CommandLine {
    bool Help = false;
    bool Version = false;
    QStringList UnknownOptions;
    QStringList Photos;  // in the order given; the window opens the first
};

// The arguments after the program's name. "--" ends the options, so that a
// photo whose name begins with '-' can be named.
CommandLine ReadCommandLine(const QStringList& arguments);

QString HelpText();
QString VersionText();

}  // namespace kelvaro
