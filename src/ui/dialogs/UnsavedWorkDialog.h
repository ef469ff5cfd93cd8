#pragma once
// "Current image was not saved." with Save (1), Discard (5) and Cancel (2).

#include "ui/dialogs/FixedDialog.h"

class QLabel;
class QPushButton;

namespace kelvaro {

class UnsavedWorkDialog : public FixedDialog {
public:
    explicit UnsavedWorkDialog(QWidget* parent);

protected:
    // The dialog is made once and asked again and again: each time it opens,
    // Enter must mean "Save", whichever button was used the time before.
    void showEvent(QShowEvent* event) override;

public:
    QLabel* QuestionLabel;
    QPushButton* SaveButton;     // Save
    QPushButton* DiscardButton;  // Discard
    QPushButton* CancelButton;   // Cancel
};

}  // namespace kelvaro
