#pragma once
// What the window tests share: scripted questions, the program's windows opened on a
// settings file of their own, and a temporary folder for the photos and results.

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
};

}  // namespace kelvaro::testing
