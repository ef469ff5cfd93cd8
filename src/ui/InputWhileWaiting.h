#pragma once
// Work that blocks without a render loop to lend it (a photo decoded by the
// helper process) runs on a thread of its own while the window keeps hearing
// input, so that a click on Cancel is heard at once rather than after the wait.

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <future>
#include <utility>

namespace kelvaro {

// With `flags` excluding user input, the window only paints and hears its timers meanwhile.
template <typename Work>
auto RunHearingInput(Work work, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) -> decltype(work()) {
    auto result = std::async(std::launch::async, std::move(work));
    // Input is let through at least once, however short the work.
    do QCoreApplication::processEvents(flags, 20);
    while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
    return result.get();
}

}  // namespace kelvaro
