/*
 * Production implementation of the modal questions: each method opens a standard Qt dialog,
 * chooser or message box and turns the outcome into the plain value the interface promises, with
 * an empty string, an empty list or false standing for a cancel. Titles come from the application
 * name, and the save chooser is set up through PrepareSaveFileDialog so the same setup can be
 * applied to any QFileDialog.
 */
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

// The exec code is cast straight to the enum, which works because FixedDialog::Answer ends dialogs
// with the enum's own value; a plain QDialog's accept (1) reads as Confirmed and its reject (0) as
// None.
DialogAnswer QtModalQuestions::Ask(QDialog& dialog) { return static_cast<DialogAnswer>(dialog.exec()); }

QString QtModalQuestions::AskOpenFileName(QWidget* parent, const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QStringList QtModalQuestions::AskOpenFileNames(QWidget* parent, const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileNames(parent, QString(), folder, filter);
}

QString QtModalQuestions::AskFolder(QWidget* parent, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, QString(), folder);
}

void PrepareSaveFileDialog(QFileDialog& dialog, const SaveFileQuestion& question) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilter(question.Filter);
    dialog.setDefaultSuffix(question.DefaultSuffix);
    // The result goes beside the photo unless the user chooses otherwise.
    dialog.setDirectory(QFileInfo(question.ProposedName).absolutePath());
    dialog.selectFile(question.ProposedName);
}

QString QtModalQuestions::AskSaveFileName(QWidget* parent, const SaveFileQuestion& question) {
    QFileDialog dialog(parent);
    PrepareSaveFileDialog(dialog, question);
    // A cancel, or an accept with nothing selected, both give an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

void QtModalQuestions::ShowMessage(QWidget* parent, const QString& text, MessageKind kind) {
    const QString title = QApplication::applicationName();
    if (kind == MessageKind::Error)
        QMessageBox::critical(parent, title, text);
    else if (kind == MessageKind::Warning)
        QMessageBox::warning(parent, title, text);
    else
        QMessageBox::information(parent, title, text);
}

bool QtModalQuestions::Confirm(QWidget* parent, const QString& text, const QString& act) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Cancel, parent);
    QPushButton* yes = box.addButton(act, QMessageBox::AcceptRole);
    // Cancel is the default button, so Enter alone never confirms; only a click on the added `act`
    // button returns true.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtModalQuestions::AskText(QWidget* parent, const QString& label, const QString& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, QApplication::applicationName(), label, QLineEdit::Normal, text, &ok);
    // The answer is trimmed, so a confirmed blank entry also comes back empty, the same as a
    // cancel.
    return ok ? answer.trimmed() : QString();
}

}  // namespace kelvaro
