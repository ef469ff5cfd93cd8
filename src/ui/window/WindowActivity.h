#pragma once
// What the main window is busy with. One state for the whole window, so a
// preview, a save and a batch can never overlap, and a scope that gives the
// previous state back however the work ends.

namespace kelvaro {

enum class WindowActivity { Idle, Previewing, Saving, Batch };

class ActivityScope {
public:
    ActivityScope(WindowActivity& state, WindowActivity now) : State(state), Before(state) { State = now; }
    ~ActivityScope() { State = Before; }
    ActivityScope(const ActivityScope&) = delete;
    ActivityScope& operator=(const ActivityScope&) = delete;

private:
    WindowActivity& State;
    WindowActivity Before;
};

}  // namespace kelvaro
