#include "ui/TFormBatch.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ModalQuestions.h"

namespace kelvaro {

TFormBatch::TFormBatch(QWidget* parent) : FixedDialog(parent, QStringLiteral("Batch processing")) {
    setObjectName(QStringLiteral("FormBatch"));
    setFixedSize(500, 289);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(buttons);
}

}  // namespace kelvaro
