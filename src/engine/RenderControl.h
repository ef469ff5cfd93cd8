#pragma once
// What a render is told besides its inputs: when to give up, and where its
// progress goes. A render never asks its caller for anything else.

#include <functional>
#include <stop_token>

namespace kelvaro {

struct RenderControl {
    // A stop asked for ends the render early, its result incomplete (not Completed).
    std::stop_token Stop;
    // Full-size work only, when asked for: how far the render has come, 0..100. Called
    // from one of the render's threads at a time, never from two at once.
    std::function<void(int)> Progress;

    bool StopRequested() const { return Stop.stop_requested(); }
};

}  // namespace kelvaro
