/*
 * Builds the About dialog: centred name, description, an empty version label and a prompt line,
 * then a clickable web address and an OK button, stacked in a fixed-size vertical layout.
 * ClickableLabel turns a left-button release inside its own rectangle into a call to its Clicked
 * function. The dialog sets that function to open the address in the browser.
 */
#include "ui/TFormAbout.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/ModalQuestions.h"

namespace kelvaro {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Requiring the release inside the label lets a press be abandoned by dragging away. An unset
    // Clicked does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Clicked)
        Clicked();
}

TFormAbout::TFormAbout(QWidget* parent) : FixedDialog(parent, QStringLiteral("About")) {
    setObjectName(QStringLiteral("FormAbout"));
    auto centred = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    Label1 = centred(QStringLiteral("Kelvaro"));
    QFont nameFont = Label1->font();
    nameFont.setPointSize(24);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    Label1->setFont(nameFont);
    Label2 = centred(QStringLiteral("Fisheye effect remover"));
    Label4 = centred(QString());
    Label6 = centred(QStringLiteral("for help or new version visit"));

    // The label shows the same address that Label7Click opens.
    Label7 = new ClickableLabel(QString::fromLatin1(kProductWebAddress), this);
    Label7->setAlignment(Qt::AlignCenter);
    QFont linkFont = Label7->font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    Label7->setFont(linkFont);
    QPalette linkPalette = Label7->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label7->setPalette(linkPalette);
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->Clicked = [this] { Label7Click(); };

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 16, 30, 14);
    for (QLabel* label : {Label1, Label2, Label4, Label6, static_cast<QLabel*>(Label7)}) layout->addWidget(label);
    layout->addSpacing(10);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    // SetFixedSize sizes the dialog to the layout's size hint and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// OK closes the dialog with mrOk.
void TFormAbout::BitBtn1Click() { done(mrOk); }

void TFormAbout::Label7Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProductWebAddress))); }

}  // namespace kelvaro
