/*
 * Builds the question shown when the current image has unsaved work: a centred line of text above
 * a row of Save, Discard and Cancel buttons. Each button passes its own DialogAnswer to Answer,
 * and showEvent puts the default and the focus back on Save each time the dialog opens.
 */
#include "ui/dialogs/UnsavedWorkDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

UnsavedWorkDialog::UnsavedWorkDialog(QWidget* parent) : FixedDialog(parent, QStringLiteral("Kelvaro")) {
    setObjectName(QStringLiteral("UnsavedWorkQuestion"));
    QuestionLabel = new QLabel(QStringLiteral("Current image was not saved."), this);
    QuestionLabel->setAlignment(Qt::AlignCenter);
    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    DiscardButton = new QPushButton(QStringLiteral("Discard"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    SaveButton->setDefault(true);
    // Save answers Confirmed; there is no answer of its own for saving.
    connect(SaveButton, &QPushButton::clicked, this, [this] { Answer(DialogAnswer::Confirmed); });
    connect(DiscardButton, &QPushButton::clicked, this, [this] { Answer(DialogAnswer::Discarded); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Answer(DialogAnswer::Cancelled); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveButton);
    buttons->addWidget(DiscardButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addWidget(QuestionLabel);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void UnsavedWorkDialog::showEvent(QShowEvent* event) {
    FixedDialog::showEvent(event);
    SaveButton->setDefault(true);
    SaveButton->setFocus(Qt::OtherFocusReason);
}

}  // namespace kelvaro
