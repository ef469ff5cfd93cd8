/*
 * Runs each job on a new jthread and posts its report back to the object's thread as a queued
 * call; Start and StopAndWait each bump Generation.
 */
#include "ui/window/BackgroundJob.h"

#include <utility>

namespace kelvaro {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() { StopAndWait(); }

void BackgroundJob::Start(Work work) {
    if (Worker.joinable()) Worker.join();  // the last job has posted its report and is returning
    Busy = true;
    const std::uint64_t job = ++Generation;
    Worker = std::jthread([this, job, work = std::move(work)](std::stop_token stop) {
        std::function<void()> report = work(stop);
        QMetaObject::invokeMethod(
            this,
            [this, job, report = std::move(report)] {
                // A report posted before a later Start or a StopAndWait is dropped, leaving Busy
                // to the newer state.
                if (job != Generation) return;
                Busy = false;
                if (report) report();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundJob::StopAndWait() {
    Worker.request_stop();
    if (Worker.joinable()) Worker.join();
    ++Generation;
    Busy = false;
}

}  // namespace kelvaro
