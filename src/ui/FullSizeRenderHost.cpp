#include "ui/FullSizeRenderHost.h"

#include <QCoreApplication>
#include <exception>
#include <new>

namespace kelvaro {

// Input that arrives meanwhile is kept by Qt and handled once the render is over.
void FullSizeRenderHost::ProcessPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString RenderAndSaveFromWindow(TLens& lens, RenderHost& host, const FullSizeJob& job, const QString& subject) {
    try {
        const SaveOutcome outcome = RenderAndSave(lens, host, job);
        return outcome.status.ok() ? QString() : QString::fromStdString(outcome.status.error);
    } catch (const std::bad_alloc&) {
        return subject + QStringLiteral(": not enough memory for the full-size result");
    } catch (const std::exception& error) {
        return subject + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    }
}

}  // namespace kelvaro
