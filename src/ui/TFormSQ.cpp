/*
 * Builds the question shown when the current image has not been saved: a centred message above a
 * row of Save, Discard and Cancel buttons. Each button ends the dialog with its own result code,
 * so the caller can tell the three answers apart.
 */
#include "ui/TFormSQ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ModalQuestions.h"

namespace kelvaro {

TFormSQ::TFormSQ(QWidget* parent) : FixedDialog(parent, QStringLiteral("Kelvaro")) {
    setObjectName(QStringLiteral("FormSQ"));
    Label1 = new QLabel(QStringLiteral("Current image was not saved."), this);
    Label1->setAlignment(Qt::AlignCenter);
    Button1 = new QPushButton(QStringLiteral("Save"), this);
    Button2 = new QPushButton(QStringLiteral("Discard"), this);
    Button3 = new QPushButton(QStringLiteral("Cancel"), this);
    // Save is the default button, so pressing Enter in the dialog answers Save.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrDiscard); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    // SetFixedSize sizes the dialog to the layout's size hint and keeps it at that size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kelvaro
