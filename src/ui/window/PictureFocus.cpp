#include "ui/window/PictureFocus.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QWidget>

namespace kelvaro {

namespace {

// Printable text that is no part of a number the box's locale writes: no digit, sign,
// decimal mark or group separator. Keys with Ctrl or Alt are the box's editing commands.
bool HoldsNoNumber(const QKeyEvent& key, const QLocale& locale) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    if (text.isEmpty() || !text.front().isPrint()) return false;
    const QString marks = QStringLiteral("+-.,") + locale.decimalPoint() + locale.groupSeparator() +
                          locale.negativeSign() + locale.positiveSign();
    for (const QChar c : text)
        if (!c.isDigit() && !marks.contains(c)) return true;
    return false;
}

}  // namespace

PictureFocus::PictureFocus(QWidget& window, const WindowParts& parts) : QObject(&window), Picture(*parts.Picture) {
    setObjectName(QStringLiteral("PictureFocus"));
    Picture.setFocusPolicy(Qt::ClickFocus);
    for (QAbstractSpinBox* box : parts.Boxes) box->installEventFilter(this);
}

bool PictureFocus::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QAbstractSpinBox*>(watched);
    if (!box) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            box->interpretText();
            Picture.setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride &&
               HoldsNoNumber(*static_cast<QKeyEvent*>(event), box->locale())) {
        // Not claimed by the box: a shortcut of the window takes the key, or else the box
        // gets it as an ordinary key press.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvaro
