#pragma once
// "Current image was not saved." with Save (1), Discard (5) and Cancel (2).

#include "ui/FixedDialog.h"

class QLabel;
class QPushButton;

namespace kelvaro {

class TFormSQ : public FixedDialog {
public:
    explicit TFormSQ(QWidget* parent);

    QLabel* Label1;
    QPushButton* Button1;  // Save
    QPushButton* Button2;  // Discard
    QPushButton* Button3;  // Cancel
};

}  // namespace kelvaro
