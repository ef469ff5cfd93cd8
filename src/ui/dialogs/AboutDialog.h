#pragma once
// The about box: name, version and the product's web address, which opens in
// the browser when clicked.

#include <QLabel>
#include <functional>

#include "ui/dialogs/FixedDialog.h"

class QPushButton;

namespace kelvaro {

inline constexpr const char* kProductWebAddress = "https://kelvaro.example.org";

// A label that answers a click, for the web address.
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> Clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class AboutDialog : public FixedDialog {
public:
    explicit AboutDialog(QWidget* parent);

    void OkClicked();
    void OpenWebAddress();

    QLabel* ProductNameLabel;         // product name
    QLabel* TaglineLabel;             // "Fisheye effect remover"
    QLabel* VersionLabel;             // version, set by the main window before showing
    QLabel* VisitLabel;               // "for help or new version visit"
    ClickableLabel* WebAddressLabel;  // web address
    QPushButton* OkButton;            // OK
};

}  // namespace kelvaro
