/*
 * Builds the shoot row: arrow buttons for the previous and next photo, a "Keep corrections" box,
 * and Copy and Paste buttons, the paste one carrying a checkable "With lens and frame" menu item.
 * The panel acts on nothing itself. Each click is passed on as a panel signal, and the window
 * reads KeepsCorrections and PastesLensAndFrame when it moves or pastes. The window calls Enable
 * whenever a photo is loaded or something is copied, and the row starts with every button
 * disabled.
 */
#include "ui/panels/ShootPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "ui/panels/ControlHelpers.h"

namespace kelvaro {

namespace {

// Builds a tool button with its caption and tooltip. The arrow buttons pass an empty caption and
// are given an arrow instead.
QToolButton* TextButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

}  // namespace

ShootPanel::ShootPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ShootPanel"));
    PreviousButton = TextButton(this, "PreviousButton", QString(), QStringLiteral("Previous photo of the folder"));
    PreviousButton->setArrowType(Qt::LeftArrow);
    NextButton = TextButton(this, "NextButton", QString(), QStringLiteral("Next photo of the folder"));
    NextButton->setArrowType(Qt::RightArrow);
    KeepCorrectionsCheck = Named(new QCheckBox(QStringLiteral("Keep corrections"), this), "KeepCorrectionsCheck");
    // Ticked from the start, so moving to another photo keeps the corrections until the user
    // unticks it.
    KeepCorrectionsCheck->setChecked(true);
    KeepCorrectionsCheck->setToolTip(
        QStringLiteral("The next or previous photo keeps the corrections on screen; unticked it starts from the "
                       "defaults"));
    CopyButton = TextButton(this, "CopyButton", QStringLiteral("Copy"), QStringLiteral("Copy the corrections"));
    PasteButton = TextButton(this, "PasteButton", QStringLiteral("Paste"),
                             QStringLiteral("Paste the copied corrections as one step"));
    // The menu's parent is the paste button, so Qt deletes the menu along with that button.
    auto* menu = new QMenu(PasteButton);
    WithLensAndFrame = menu->addAction(QStringLiteral("With lens and frame"));
    WithLensAndFrame->setObjectName(QStringLiteral("WithLensAndFrame"));
    WithLensAndFrame->setCheckable(true);
    PasteButton->setMenu(menu);
    // Split button: pressing its main part emits clicked and so pastes, while its arrow only opens
    // the menu. Ticking the option therefore never pastes.
    PasteButton->setPopupMode(QToolButton::MenuButtonPopup);

    // Each signal is connected to a signal, so the panel's own signals carry the clicks straight
    // to whoever listens.
    connect(PreviousButton, &QToolButton::clicked, this, &ShootPanel::PreviousAsked);
    connect(NextButton, &QToolButton::clicked, this, &ShootPanel::NextAsked);
    connect(CopyButton, &QToolButton::clicked, this, &ShootPanel::CopyAsked);
    connect(PasteButton, &QToolButton::clicked, this, &ShootPanel::PasteAsked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(PreviousButton);
    row->addWidget(NextButton);
    row->addWidget(KeepCorrectionsCheck);
    // The stretch pushes Copy and Paste to the far right and keeps the moving controls together on
    // the left.
    row->addStretch();
    row->addWidget(CopyButton);
    row->addWidget(PasteButton);
    // No photo is loaded yet, so the moves, Copy and Paste all start disabled.
    Enable(false, false);
}

bool ShootPanel::KeepsCorrections() const { return KeepCorrectionsCheck->isChecked(); }

bool ShootPanel::PastesLensAndFrame() const { return WithLensAndFrame->isChecked(); }

void ShootPanel::Enable(bool photoLoaded, bool somethingCopied) {
    PreviousButton->setEnabled(photoLoaded);
    NextButton->setEnabled(photoLoaded);
    CopyButton->setEnabled(photoLoaded);
    // Paste needs both a photo to paste on and corrections already copied.
    PasteButton->setEnabled(photoLoaded && somethingCopied);
}

}  // namespace kelvaro
