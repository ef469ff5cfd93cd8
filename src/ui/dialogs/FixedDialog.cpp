/*
 * Base for the program's dialogs, stripping title-bar extras and making Escape and the close
 * button answer Cancelled.
 */
#include "ui/dialogs/FixedDialog.h"

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

FixedDialog::FixedDialog(QWidget* parent, const QString& caption) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

// Replaces Qt's result of 0, which would read as None.
void FixedDialog::reject() { Answer(DialogAnswer::Cancelled); }

}  // namespace kelvaro
