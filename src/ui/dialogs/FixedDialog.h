#pragma once
// The program's dialogs: fixed size, no help button, and closing one by its
// title bar or Escape answers "Cancel" like its Cancel button.

#include <QDialog>

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

class FixedDialog : public QDialog {
public:
    FixedDialog(QWidget* parent, const QString& caption);

    void reject() override;

    // Ends the dialog with this answer (carried as its result).
    void Answer(DialogAnswer answer) { done(static_cast<int>(answer)); }
    DialogAnswer Answered() const { return static_cast<DialogAnswer>(result()); }
};

}  // namespace kelvaro
