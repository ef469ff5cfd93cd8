/*
 * Gives the main window its keyboard shortcuts, each a QShortcut owned by the window. The keys for
 * the six buttons press the button through its own click, and each of these keys is added to its
 * button's tooltip. Space switches between the Before and After radios, and Ctrl+Q closes the
 * window.
 */
#include "ui/WindowShortcuts.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <functional>

#include "ui/MainWindow.h"

namespace kelvaro {

namespace {

// NativeText writes the key in the platform's own notation, which is what the user reads in the
// tooltip.
QString KeyText(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// The key after the control's own tooltip, or as the tooltip when it has none.
void ShowKeyIn(QWidget* control, const QString& what, const QKeySequence& keys) {
    // For example, a Load button without a tooltip ends up showing "Load image (Ctrl+O)".
    const QString tip = control->toolTip();
    const QString hint = QStringLiteral(" (") + KeyText(keys) + QLatin1Char(')');
    // Kept for whoever renews the tooltip later (a button that says why it is greyed).
    control->setProperty("keyHint", hint);
    control->setToolTip((tip.isEmpty() ? what : tip) + hint);
}

void AddKey(MainWindow& window, const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &window);
    // PortableText keeps the object name the same on every platform, for example "Shortcut
    // Ctrl+O".
    shortcut->setObjectName(QStringLiteral("Shortcut ") + keys.toString(QKeySequence::PortableText));
    // The window is the receiver context, so the connection ends when the window is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(action));
}

// A button's own click: nothing happens while it is disabled.
void AddButtonKey(MainWindow& window, QAbstractButton* button, const QString& what, const QKeySequence& keys) {
    AddKey(window, keys, [button] { button->click(); });
    ShowKeyIn(button, what, keys);
}

}  // namespace

void AddWindowShortcuts(MainWindow& window) {
    AddButtonKey(window, window.LoadButton, QStringLiteral("Load image"), QKeySequence(Qt::CTRL | Qt::Key_O));
    AddButtonKey(window, window.ProcessSaveButton, QStringLiteral("Process and save"),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
    AddButtonKey(window, window.BatchButton, QStringLiteral("Batch processing"), QKeySequence(Qt::CTRL | Qt::Key_B));
    AddButtonKey(window, window.GridButton, QStringLiteral("Grid"), QKeySequence(Qt::Key_G));
    AddButtonKey(window, window.OptionsButton, QStringLiteral("Options"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    AddButtonKey(window, window.AboutButton, QStringLiteral("About"), QKeySequence(Qt::Key_F1));

    const QKeySequence space(Qt::Key_Space);
    // Clicks the radio that is not checked: After when Before is checked, otherwise Before.
    // Because it goes through click(), the radios' own handlers run just as they do for a mouse
    // click.
    AddKey(window, space, [w = &window] {
        if (w->BeforeRadio->isChecked())
            w->AfterRadio->click();
        else
            w->BeforeRadio->click();
    });
    // Both radios get the same hint because the one key serves either of them.
    for (QRadioButton* radio : {window.BeforeRadio, window.AfterRadio})
        ShowKeyIn(radio, QStringLiteral("Switch between Before and After"), space);

    AddKey(window, QKeySequence(Qt::CTRL | Qt::Key_Q), [w = &window] { w->close(); });
}

}  // namespace kelvaro
