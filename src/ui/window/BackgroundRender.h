#pragma once
// One render at a time off the window's thread. A newer request stops the running
// render and takes the place of any that waits; results reach the window's thread
// only while they are still the newest asked for, so a late picture never covers a
// newer one. Nothing here runs an event loop or waits on the window.

#include <QObject>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>

namespace kelvaro {

class BackgroundRender : public QObject {
    Q_OBJECT

public:
    // Hands a step to the window's thread, where it runs unless a newer request came.
    using Deliver = std::function<void(std::function<void()>)>;
    // Runs on the render's own thread; looks at the token between rows or bands.
    using Work = std::function<void(std::stop_token, const Deliver&)>;

    explicit BackgroundRender(QObject* parent = nullptr);
    ~BackgroundRender() override;
    BackgroundRender(const BackgroundRender&) = delete;
    BackgroundRender& operator=(const BackgroundRender&) = delete;

    void Start(Work work);
    // The running render is stopped and its results dropped; a waiting one is forgotten.
    void Stop();
    // Stop, and return once the running render has let go of its inputs (the photo):
    // a stopped render ends within a row or a band.
    void StopAndWait();
    // Something runs or waits (a stopped render may still be ending).
    bool Busy() const { return Running || Waiting; }
    // The last request has not been stopped and its render has not ended yet.
    bool Working() const { return Requested; }

signals:
    // Nothing runs and nothing waits any more; what was delivered has been shown.
    void Settled();
    // The newest render ended in an error instead of a picture.
    void Failed(const QString& reason);

private:
    void Launch(Work work);
    void Finished(std::uint64_t job);

    std::uint64_t Generation = 0;  // requests and stops so far; results of an older one are dropped
    std::uint64_t LaunchedJobs = 0;
    bool Running = false;
    bool Requested = false;
    Work Waiting;
    std::jthread Worker;
};

}  // namespace kelvaro
