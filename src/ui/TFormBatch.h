#pragma once
// "Batch processing": the photos of the loaded photo's folder and the run over them.

#include "ui/FixedDialog.h"

class QPushButton;

namespace kelvaro {

class TFormBatch : public FixedDialog {
public:
    explicit TFormBatch(QWidget* parent);

    QPushButton* ButtonOK;
    QPushButton* BitBtn2;  // Cancel
};

}  // namespace kelvaro
