/*
 * Builds the about box from centred labels above an OK button and makes the web-address label act
 * as a link: ClickableLabel reports a finished left click through its Clicked callback, which the
 * dialog wires to opening the address with the desktop's handler.
 */
#include "ui/dialogs/AboutDialog.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Fires only when the left button is released inside the label, so a press dragged off it does
    // nothing; an unset Clicked is skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Clicked) Clicked();
}

AboutDialog::AboutDialog(QWidget* parent) : FixedDialog(parent, QStringLiteral("About")) {
    setObjectName(QStringLiteral("AboutWindow"));
    auto centred = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    ProductNameLabel = centred(QStringLiteral("Kelvaro"));
    QFont nameFont = ProductNameLabel->font();
    nameFont.setPointSize(24);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    ProductNameLabel->setFont(nameFont);
    TaglineLabel = centred(QStringLiteral("Fisheye effect remover"));
    // The version text is joined to KELVARO_VERSION at compile time by literal concatenation.
    VersionLabel = centred(QStringLiteral("v " KELVARO_VERSION));
    VisitLabel = centred(QStringLiteral("for help or new version visit"));

    WebAddressLabel = new ClickableLabel(QString::fromLatin1(kProductWebAddress), this);
    WebAddressLabel->setAlignment(Qt::AlignCenter);
    QFont linkFont = WebAddressLabel->font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    WebAddressLabel->setFont(linkFont);
    QPalette linkPalette = WebAddressLabel->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    WebAddressLabel->setPalette(linkPalette);
    WebAddressLabel->setCursor(Qt::PointingHandCursor);
    WebAddressLabel->Clicked = [this] { OpenWebAddress(); };

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkClicked(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 16, 30, 14);
    // The cast gives the braced list a single element type, QLabel*.
    for (QLabel* label :
         {ProductNameLabel, TaglineLabel, VersionLabel, VisitLabel, static_cast<QLabel*>(WebAddressLabel)})
        layout->addWidget(label);
    layout->addSpacing(10);
    layout->addWidget(OkButton, 0, Qt::AlignHCenter);
    // SetFixedSize pins the dialog to the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Ends exec with Confirmed through FixedDialog::Answer.
void AboutDialog::OkClicked() { Answer(DialogAnswer::Confirmed); }

void AboutDialog::OpenWebAddress() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProductWebAddress))); }

}  // namespace kelvaro
