#pragma once
// What the window tests share: scripted questions, the program's windows opened on a
// settings file of their own, and a temporary folder for the photos and results.
// A class whose windows open another way (several in one test, or never shown) still
// takes its questions and folder from here and opens its windows itself.

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowScript.h"
#include "ui/window/MainWindow.h"

namespace kelvaro::testing {

class WindowTest : public QObject {
protected:
    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Window;
    QTemporaryDir Folder;

    QString PathOf(const QString& name) const { return Folder.filePath(name); }

    // An empty folder in place of the old one, removed with all it held, for tests that
    // must not find what an earlier test left there (a batch scans the whole folder).
    // Called with no window open on the old folder's settings file; false if none was made.
    bool RenewFolder() {
        Folder = QTemporaryDir();
        return Folder.isValid();
    }
};

}  // namespace kelvaro::testing
