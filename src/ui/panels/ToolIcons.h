#pragma once
// Pictures for the tool buttons that have no caption.

#include <QIcon>

namespace kelvaro {

QIcon GridIcon();  // show/hide grid
QIcon OptionsIcon();
QIcon BatchIcon();
QIcon AboutIcon();
QIcon FrameResetIcon();  // crop frame back to the whole preview
QIcon CentreIcon();      // picture back to the centre

}  // namespace kelvaro
