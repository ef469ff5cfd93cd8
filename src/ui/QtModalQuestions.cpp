/*
 * Answers the program's modal questions with Qt's standard dialogs: a dialog's exec result, file
 * names to open and save, and an information box.
 */
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/ModalQuestions.h"

namespace kelvaro {

// The number exec returns becomes the answer unchanged, so DialogAnswer values follow the result
// codes the dialogs end with.
DialogAnswer QtModalQuestions::ShowModal(QDialog& dialog) { return static_cast<DialogAnswer>(dialog.exec()); }

QString QtModalQuestions::AskOpenFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

void PrepareSaveFileDialog(QFileDialog& dialog, const SaveFileQuestion& question) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    // Qt asks before an existing file is replaced. The default suffix is added when the typed name
    // has none.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilter(question.Filter);
    dialog.setDefaultSuffix(question.DefaultSuffix);
    dialog.selectFile(question.ProposedName);
}

QString QtModalQuestions::AskSaveFileName(QWidget* parent, const SaveFileQuestion& question) {
    QFileDialog dialog(parent);
    PrepareSaveFileDialog(dialog, question);
    // Cancel, or an empty selection, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

void QtModalQuestions::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

}  // namespace kelvaro
