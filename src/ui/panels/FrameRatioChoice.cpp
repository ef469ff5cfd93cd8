/*
 * Builds the crop-frame ratio row: a list of free, photo, fixed and custom ratios, an upright
 * toggle, and two side boxes that show only for the custom entry. Any change of the list, the
 * toggle or a box raises Changed. Locked turns the current state into width over height on demand,
 * and the list position decides where the two sides come from. SetFree returns the list to Free
 * without a signal and refreshes what is visible.
 */
#include "ui/panels/FrameRatioChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "ui/panels/ControlHelpers.h"

namespace kelvaro {

namespace {

// List positions: 0 is free, 1 is as the photo, and the fixed ratios follow from 2 in kFixed
// order.
enum Choice { kFree, kAsPhoto, kFirstFixed };
// Long side to short side; the button turns the frame upright.
constexpr std::array<std::pair<const char*, double>, 5> kFixed{
    {{"1:1", 1.0}, {"3:2", 1.5}, {"4:3", 4.0 / 3.0}, {"16:9", 16.0 / 9.0}, {"5:4", 1.25}}};
// The custom entry sits right after the five fixed ones, at position 7; the constructor adds the
// items in this same order.
constexpr int kCustom = kFirstFixed + int(kFixed.size());

QSpinBox* SideBox(QWidget* parent, const char* name, int value) {
    auto* box = Named(new QSpinBox(parent), name);
    // Sides run from 1 to 99, so a custom ratio never has a zero side.
    box->setRange(1, 99);
    box->setValue(value);
    box->setFixedWidth(box->sizeHint().width());
    return box;
}

}  // namespace

FrameRatioChoice::FrameRatioChoice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameRatioChoice"));
    RatioCombo = Named(new QComboBox(this), "FrameRatioCombo");
    RatioCombo->addItems({QStringLiteral("Free"), QStringLiteral("As the photo")});
    for (const auto& [text, value] : kFixed) RatioCombo->addItem(QString::fromLatin1(text));
    RatioCombo->addItem(QStringLiteral("Custom"));
    RatioCombo->setToolTip(QStringLiteral("The ratio the crop frame keeps while you drag its bars"));
    PortraitButton = Named(new QToolButton(this), "PortraitButton");
    PortraitButton->setCheckable(true);
    PortraitButton->setText(QStringLiteral("\u21C5"));
    PortraitButton->setToolTip(QStringLiteral("Portrait: the frame taller than wide"));
    CustomWidthBox = SideBox(this, "CustomRatioWidthBox", 2);
    CustomWidthBox->setToolTip(QStringLiteral("Your own ratio: the frame's long side"));
    CustomHeightBox = SideBox(this, "CustomRatioHeightBox", 1);
    CustomHeightBox->setToolTip(QStringLiteral("Your own ratio: the frame's short side"));

    RatioCombo->setMinimumWidth(RatioCombo->sizeHint().width());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(RatioCombo);
    row->addWidget(PortraitButton);
    row->addWidget(CustomWidthBox);
    row->addWidget(CustomHeightBox);
    row->addStretch();

    connect(RatioCombo, &QComboBox::currentIndexChanged, this, [this] {
        ShowCustomBoxes();
        emit Changed();
    });
    // A toggle raises Changed even while the list is Free, where Locked still returns none.
    connect(PortraitButton, &QToolButton::toggled, this, &FrameRatioChoice::Changed);
    for (QSpinBox* box : {CustomWidthBox, CustomHeightBox})
        connect(box, &QSpinBox::valueChanged, this, &FrameRatioChoice::Changed);
    // Run once so the custom boxes start hidden and the portrait button starts disabled for the
    // Free entry the list opens on.
    ShowCustomBoxes();
}

std::optional<double> FrameRatioChoice::Locked(int photoWidth, int photoHeight) const {
    const int choice = RatioCombo->currentIndex();
    double a = 0, b = 0;
    if (choice == kAsPhoto) {
        a = photoWidth;
        b = photoHeight;
    } else if (choice >= kFirstFixed && choice < kCustom) {
        a = kFixed[choice - kFirstFixed].second;
        b = 1.0;
    } else if (choice == kCustom) {
        a = CustomWidthBox->value();
        b = CustomHeightBox->value();
    }
    // Free leaves both sides at zero, and so does a photo with a zero side; either case gives no
    // ratio.
    if (a <= 0 || b <= 0) return std::nullopt;
    // Example: a 4000x6000 photo gives 1.5 either way round. Portrait then yields 1/1.5, about
    // 0.667, and landscape gives 1.5. The photo's own orientation is dropped, and the button alone
    // decides.
    const double longOverShort = std::max(a, b) / std::min(a, b);
    return PortraitButton->isChecked() ? 1.0 / longOverShort : longOverShort;
}

void FrameRatioChoice::SetFree() {
    // Blocked so that going back to Free raises no Changed. ShowCustomBoxes is then called by
    // hand, because the index slot would otherwise be the one to call it.
    const QSignalBlocker quiet(RatioCombo);
    RatioCombo->setCurrentIndex(kFree);
    ShowCustomBoxes();
}

void FrameRatioChoice::ShowCustomBoxes() {
    const bool custom = RatioCombo->currentIndex() == kCustom;
    CustomWidthBox->setVisible(custom);
    CustomHeightBox->setVisible(custom);
    PortraitButton->setEnabled(RatioCombo->currentIndex() != kFree);
}

}  // namespace kelvaro
