#pragma once
// The program's dialogs: fixed size, no help button, and closing one by its
// title bar or Escape answers "Cancel" (modal result 2) like its Cancel button.

#include <QDialog>

namespace kelvaro {

class FixedDialog : public QDialog {
public:
    FixedDialog(QWidget* parent, const QString& caption);

    void reject() override;
};

}  // namespace kelvaro
