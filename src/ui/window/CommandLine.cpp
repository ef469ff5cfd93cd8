/*
 * Sorts the program's arguments in one pass into photos, help and version requests, and unknown
 * options, and supplies the help and version texts.
 */
#include "ui/window/CommandLine.h"

namespace kelvaro {

CommandLine ReadCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Empty arguments are dropped, not taken as photos.
        if (argument.isEmpty()) continue;
        // A lone "-" and anything after the first "--" are photos: for -x -- -y a.jpg, -x is an
        // unknown option and -y and a.jpg are photos.
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            line.Photos.append(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.Help = true;
        } else if (argument == "--version" || argument == "-v") {
            line.Version = true;
        } else {
            line.UnknownOptions.append(argument);
        }
    }
    return line;
}

QString HelpText() {
    return QStringLiteral(
        "Usage: kelvaro [OPTION]... [PHOTO]...\n"
        "Removes the fisheye effect from photographs: load a JPG or TIFF shot through a\n"
        "fisheye lens, shape the correction in a live preview and save the result.\n"
        "\n"
        "With PHOTO, the window opens with the first photo named loaded.\n"
        "\n"
        "Options:\n"
        "  -h, --help       show this help and exit\n"
        "  -v, --version    show the version and exit\n"
        "  --               what follows is a photo, even if it begins with '-'\n"
        "\n"
        "Qt's own options (such as -platform or -style) are accepted too.\n"
        "Settings live in $XDG_CONFIG_HOME/Kelvaro (by default ~/.config/Kelvaro).\n"
        "kelvaro-cli corrects photos without a window: see kelvaro-cli --help.\n");
}

// KELVARO_VERSION has to be a string literal macro, joined to the text at compile time.
QString VersionText() { return QStringLiteral("kelvaro " KELVARO_VERSION "\n"); }

}  // namespace kelvaro
