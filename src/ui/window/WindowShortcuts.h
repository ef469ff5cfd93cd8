#pragma once
// The main window's keys, each shown in its control's tooltip: Ctrl+O load,
// Ctrl+S process and save, Ctrl+B batch, Space Before/After, G grid,
// Ctrl+, options, F1 about, Ctrl+Q close (asking about unsaved work).

#include "ui/window/WindowParts.h"

namespace kelvaro {

// Ctrl+Q closes `window`, which asks about unsaved work itself.
void AddWindowShortcuts(QWidget& window, const WindowParts& parts);

}  // namespace kelvaro
