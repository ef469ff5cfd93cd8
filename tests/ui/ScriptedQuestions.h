#pragma once
// Answers the main window's modal questions from a script instead of a user.
// Each dialog answer gets the dialog itself, shown but not modal, so it can
// click the dialog's own buttons; the dialog's modal result is what it returns.

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "ui/common/ModalQuestions.h"

namespace kelvaro::testing {

struct ScriptedQuestions : ModalQuestions {
    using ScriptedAnswer = std::function<int(QDialog&)>;

    std::deque<ScriptedAnswer> DialogAnswers;
    std::deque<QString> FileAnswers;
    QStringList Asked;  // every question in order, e.g. "dialog Options"

    DialogAnswer Ask(QDialog& dialog) override {
        Asked << QStringLiteral("dialog ") + dialog.windowTitle();
        if (DialogAnswers.empty()) return DialogAnswer::Cancelled;
        ScriptedAnswer answer = std::move(DialogAnswers.front());
        DialogAnswers.pop_front();
        dialog.setResult(0);
        dialog.show();
        return static_cast<DialogAnswer>(answer(dialog));
    }

    QString AskOpenFileName(QWidget*, const QString& filter, const QString& folder) override {
        Asked << QStringLiteral("open ") + filter;
        OpenFolder = folder;
        return NextFile();
    }

    QString AskSaveFileName(QWidget*, const SaveFileQuestion& question) override {
        Asked << QStringLiteral("save ") + question.ProposedName;
        return NextFile();
    }

    // One file answer: its lines are the photos chosen.
    QStringList AskOpenFileNames(QWidget*, const QString& filter, const QString& folder) override {
        Asked << QStringLiteral("open several ") + filter;
        OpenFolder = folder;
        const QString answer = NextFile();
        return answer.isEmpty() ? QStringList() : answer.split(u'\n');
    }

    QString AskFolder(QWidget*, const QString& folder) override {
        Asked << QStringLiteral("folder");
        OpenFolder = folder;
        return NextFile();
    }

    void ShowMessage(QWidget*, const QString& text, MessageKind kind = MessageKind::Information) override {
        Asked << QStringLiteral("message ") + text;
        MessageKinds.push_back(kind);
    }

    // Answered from ConfirmAnswers; "Cancel" when none is left.
    bool Confirm(QWidget*, const QString& text, const QString& act) override {
        Asked << QStringLiteral("confirm ") + act + QStringLiteral(": ") + text;
        if (ConfirmAnswers.empty()) return false;
        const bool yes = ConfirmAnswers.front();
        ConfirmAnswers.pop_front();
        return yes;
    }
    std::deque<bool> ConfirmAnswers;

    QString AskText(QWidget*, const QString& label, const QString&) override {
        Asked << QStringLiteral("text ") + label;
        if (TextAnswers.empty()) return QString();
        QString text = TextAnswers.front();
        TextAnswers.pop_front();
        return text;
    }

    std::deque<QString> TextAnswers;
    std::vector<MessageKind> MessageKinds;
    QString OpenFolder;  // where the last open chooser started  // one for each message, in order

private:
    QString NextFile() {
        if (FileAnswers.empty()) return QString();
        QString name = FileAnswers.front();
        FileAnswers.pop_front();
        return name;
    }
};

}  // namespace kelvaro::testing
