#include "ui/FullSizeRenderHost.h"

#include <QCoreApplication>

namespace kelvaro {

// Input that arrives meanwhile is kept by Qt and handled once the render is over.
void FullSizeRenderHost::ProcessPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace kelvaro
