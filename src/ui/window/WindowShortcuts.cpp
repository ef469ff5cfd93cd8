/*
 * Registers the main window's keys as QShortcuts on the window. Most keys click a button, so a
 * disabled button ignores its key. Space switches Before and After, and Ctrl+Q closes the window.
 * Each key's text is appended to its control's tooltip and also kept in a property, so code that
 * later rewrites the tooltip can add the key back.
 */
#include "ui/window/WindowShortcuts.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace kelvaro {

namespace {

// Native text, as the platform writes keys, is for people; object names use the portable form.
QString KeyText(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// The key after the control's own tooltip, or as the tooltip when it has none.
void ShowKeyIn(QWidget* control, const QString& what, const QKeySequence& keys) {
    const QString tip = control->toolTip();
    const QString hint = QStringLiteral(" (") + KeyText(keys) + QLatin1Char(')');
    // Kept for whoever renews the tooltip later (a button that says why it is greyed).
    control->setProperty("keyHint", hint);
    // With no tooltip, what "Grid" and key G, the tooltip becomes "Grid (G)". An existing tooltip
    // keeps its text and only gains the hint.
    control->setToolTip((tip.isEmpty() ? what : tip) + hint);
}

void AddKey(QWidget& window, const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &window);
    // For example "Shortcut Ctrl+O", which names the shortcut object by its portable key text.
    shortcut->setObjectName(QStringLiteral("Shortcut ") + keys.toString(QKeySequence::PortableText));
    // The window is the connection's context object, so the connection goes away with the window.
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(action));
}

// A button's own click: nothing happens while it is disabled.
void AddButtonKey(QWidget& window, QAbstractButton* button, const QString& what, const QKeySequence& keys) {
    AddKey(window, keys, [button] { button->click(); });
    ShowKeyIn(button, what, keys);
}

}  // namespace

void AddWindowShortcuts(QWidget& window, const WindowParts& parts) {
    AddButtonKey(window, parts.Load, QStringLiteral("Load image"), QKeySequence(Qt::CTRL | Qt::Key_O));
    AddButtonKey(window, parts.ProcessSave, QStringLiteral("Process and save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    AddButtonKey(window, parts.Batch, QStringLiteral("Batch processing"), QKeySequence(Qt::CTRL | Qt::Key_B));
    AddButtonKey(window, parts.Grid, QStringLiteral("Grid"), QKeySequence(Qt::Key_G));
    AddButtonKey(window, parts.Options, QStringLiteral("Options"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    AddButtonKey(window, parts.About, QStringLiteral("About"), QKeySequence(Qt::Key_F1));

    // These pass no `what`, so they rely on the button's own tooltip; without one the tooltip is
    // only the hint, such as " (PgUp)".
    AddButtonKey(window, parts.Previous, QString(), QKeySequence(Qt::Key_PageUp));
    AddButtonKey(window, parts.Next, QString(), QKeySequence(Qt::Key_PageDown));
    AddButtonKey(window, parts.Copy, QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    AddButtonKey(window, parts.Paste, QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));

    const QKeySequence space(Qt::Key_Space);
    QRadioButton* before = parts.Before;
    QRadioButton* after = parts.After;
    // Clicks whichever button is not checked, so the change emits the same signals as a user's
    // click.
    AddKey(window, space, [before, after] {
        if (before->isChecked())
            after->click();
        else
            before->click();
    });
    for (QRadioButton* radio : {before, after})
        ShowKeyIn(radio, QStringLiteral("Switch between Before and After"), space);

    // Goes through close(), so the window's own close handling, with its question about unsaved
    // work, still runs.
    AddKey(window, QKeySequence(Qt::CTRL | Qt::Key_Q), [w = &window] { w->close(); });
}

}  // namespace kelvaro
