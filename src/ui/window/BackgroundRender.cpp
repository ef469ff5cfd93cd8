/*
 * Keeps one render thread, with at most one Work waiting behind it. Start bumps Generation and
 * either launches the Work or stops the running render and parks the new Work. Each Launch
 * captures the Generation of that moment, so delivered steps run only while no Start or Stop
 * followed. The thread's end posts Finished, which launches the waiting Work or, with none left,
 * clears Requested and emits Settled.
 */
#include "ui/window/BackgroundRender.h"

#include <exception>
#include <new>
#include <utility>

#include <QString>

namespace kelvaro {

BackgroundRender::BackgroundRender(QObject* parent) : QObject(parent) {}

BackgroundRender::~BackgroundRender() { StopAndWait(); }

void BackgroundRender::Start(Work work) {
    ++Generation;
    Requested = true;
    if (Running) {
        Worker.request_stop();
        Waiting = std::move(work);
        return;
    }
    Launch(std::move(work));
}

void BackgroundRender::Stop() {
    ++Generation;
    Requested = false;
    Waiting = nullptr;
    if (Running) Worker.request_stop();
}

void BackgroundRender::StopAndWait() {
    Stop();
    if (Worker.joinable()) Worker.join();
    if (Running) {
        Running = false;
        emit Settled();
    }
}

void BackgroundRender::Launch(Work work) {
    if (Worker.joinable()) Worker.join();  // it has posted its end and is returning
    Running = true;
    const std::uint64_t job = ++LaunchedJobs;
    const std::uint64_t generation = Generation;
    Deliver deliver = [this, generation](std::function<void()> step) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, step = std::move(step)] {
                if (generation == Generation) step();
            },
            Qt::QueuedConnection);
    };
    Worker = std::jthread([this, job, work = std::move(work), deliver = std::move(deliver)](std::stop_token stop) {
        try {
            work(stop, deliver);
        } catch (const std::bad_alloc&) {
            // An exception from Work becomes a Failed signal sent through deliver, so it too is
            // dropped when a newer request or a stop came.
            deliver([this] { emit Failed(QStringLiteral("not enough memory for the picture")); });
        } catch (const std::exception& error) {
            deliver([this, reason = QString::fromLocal8Bit(error.what())] { emit Failed(reason); });
        }
        QMetaObject::invokeMethod(this, [this, job] { Finished(job); }, Qt::QueuedConnection);
    });
}

void BackgroundRender::Finished(std::uint64_t job) {
    // A job waited for by StopAndWait has been accounted for already.
    if (job != LaunchedJobs || !Running) return;
    Running = false;
    if (Waiting) {
        Launch(std::exchange(Waiting, nullptr));
        return;
    }
    // The thread posted this call as its last step, so joining only waits for it to return.
    Worker.join();
    Requested = false;
    emit Settled();
}

}  // namespace kelvaro
