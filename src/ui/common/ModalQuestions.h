#pragma once
// Every modal question the main window asks goes through this interface, so a
// test can answer it by script while the program shows the real dialogs.

#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QWidget;

namespace kelvaro {

// What a modal dialog was answered with.
enum class DialogAnswer { None, Confirmed /* OK, Save */, Cancelled, Discarded };

// How a message box marks its text: a file that could not be read or written is
// a warning or an error, never plain information.
enum class MessageKind { Information, Warning, Error };

struct SaveFileQuestion {
    QString ProposedName;   // full path
    QString DefaultSuffix;  // without the dot, e.g. "jpg"
    QString Filter;         // Qt form, e.g. "JPG images (*.jpg *.jpeg)"
};

class ModalQuestions {
public:
    virtual ~ModalQuestions() = default;

    // Shows one of the program's own dialogs modally; gives back how it was answered.
    virtual DialogAnswer Ask(QDialog& dialog) = 0;

    // The chosen path, or an empty text when the user cancels.
    // The open chooser starts in `folder`.
    virtual QString AskOpenFileName(QWidget* parent, const QString& filter, const QString& folder) = 0;
    virtual QString AskSaveFileName(QWidget* parent, const SaveFileQuestion& question) = 0;
    // Several photos at once (none when cancelled), and a folder, both starting in `folder`.
    virtual QStringList AskOpenFileNames(QWidget* parent, const QString& filter, const QString& folder) = 0;
    virtual QString AskFolder(QWidget* parent, const QString& folder) = 0;

    virtual void ShowMessage(QWidget* parent, const QString& text, MessageKind kind = MessageKind::Information) = 0;
    // A yes-or-no before something is let go: true when the user chose `act` (e.g. "Delete").
    virtual bool Confirm(QWidget* parent, const QString& text, const QString& act) = 0;
    // A line of text, starting as `text`; empty when the user cancels.
    virtual QString AskText(QWidget* parent, const QString& label, const QString& text) = 0;
};

// The save chooser as the production answers set it up: detail view, the
// question's filter and suffix, and a question before replacing a file.
void PrepareSaveFileDialog(QFileDialog& dialog, const SaveFileQuestion& question);

// The production answers: real dialogs, real file choosers, real message boxes.
class QtModalQuestions : public ModalQuestions {
public:
    DialogAnswer Ask(QDialog& dialog) override;
    QString AskOpenFileName(QWidget* parent, const QString& filter, const QString& folder) override;
    QString AskSaveFileName(QWidget* parent, const SaveFileQuestion& question) override;
    QStringList AskOpenFileNames(QWidget* parent, const QString& filter, const QString& folder) override;
    QString AskFolder(QWidget* parent, const QString& folder) override;
    void ShowMessage(QWidget* parent, const QString& text, MessageKind kind = MessageKind::Information) override;
    bool Confirm(QWidget* parent, const QString& text, const QString& act) override;
    QString AskText(QWidget* parent, const QString& label, const QString& text) override;
};

}  // namespace kelvaro
