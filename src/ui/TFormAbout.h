#pragma once
// The about box: name, version and the product's web address, which opens in
// the browser when clicked.

#include <QLabel>
#include <functional>

#include "ui/FixedDialog.h"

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

class TFormAbout : public FixedDialog {
public:
    explicit TFormAbout(QWidget* parent);

    void BitBtn1Click();
    void Label7Click();

    QLabel* Label1;  // product name
    QLabel* Label2;  // "Fisheye effect remover"
    QLabel* Label4;  // version, set by the main window before showing
    QLabel* Label6;  // "for help or new version visit"
    ClickableLabel* Label7;  // web address
    QPushButton* BitBtn1;    // OK
};

}  // namespace kelvaro
