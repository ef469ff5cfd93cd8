#include "ui/FullSizeRenderHost.h"

#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <exception>
#include <new>

namespace kelvaro {

// Input that arrives meanwhile is kept by Qt and handled once the render is over.
void FullSizeRenderHost::ProcessPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString RenderAndSaveFromWindow(MainWindow& window, RenderHost& host, FullSizeJob job, bool cropToFrame,
                                const QString& subject) {
    if (cropToFrame) job.Crop = window.FrameCropFor(job.Photo->Width(), job.Photo->Height());
    window.StatusLabel->setText(QStringLiteral("Processing...."));
    window.ProgressBar->show();
    window.StatusFrame->hide();
    try {
        const SaveOutcome outcome = RenderAndSave(*window.Lens, host, job);
        return outcome.status.ok() ? QString() : QString::fromStdString(outcome.status.error);
    } catch (const std::bad_alloc&) {
        return subject + QStringLiteral(": not enough memory for the full-size result");
    } catch (const std::exception& error) {
        return subject + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    }
}

}  // namespace kelvaro
