#pragma once
// "Process and save image": the choices for one save or one batch run.

#include "ui/FixedDialog.h"

class QPushButton;

namespace kelvaro {

class TSaveForm : public FixedDialog {
public:
    explicit TSaveForm(QWidget* parent);

    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Cancel
};

}  // namespace kelvaro
