#pragma once
// One file's work at a time on a thread of its own (a save, a file of a batch), so the
// window keeps painting and hearing input while it runs and no event loop is nested.
// Unlike a render, a job once begun always reports back: its caller goes on from its
// word, stopped early or not.

#include <QObject>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>

namespace kelvaro {

class BackgroundJob : public QObject {
    Q_OBJECT

public:
    // Runs on the job's thread and must not throw; what it returns then runs on the
    // window's thread (the job's report).
    using Work = std::function<std::function<void()>(std::stop_token)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Only while none runs.
    void Start(Work work);
    // Returns once the job's thread has ended; its report is dropped (the window is going).
    void StopAndWait();
    // Asks the job in progress to stop early; it still reports.
    void RequestStop() { Worker.request_stop(); }
    // Begun and not reported yet.
    bool Running() const { return Busy; }

private:
    bool Busy = false;
    std::uint64_t Generation = 0;  // jobs begun or given up; a report of an older one is dropped
    std::jthread Worker;
};

}  // namespace kelvaro
