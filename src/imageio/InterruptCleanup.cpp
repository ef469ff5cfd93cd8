#include "imageio/InterruptCleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace kelvaro {
namespace {

// Fixed places, so the signal handler reads nothing that may be freed under it.
constexpr int kPlaces = 128;
enum State : int { kFree, kFilling, kHeld };

struct Place {
    std::atomic<int> State{kFree};
    char Path[PATH_MAX];
};

Place places[kPlaces];

void RemoveAndEnd(int signal) {
    // Files first, then the (private) folders that held them.
    for (Place& place : places) {
        if (place.State.load() == kHeld) unlink(place.Path);
    }
    for (Place& place : places) {
        if (place.State.load() == kHeld) rmdir(place.Path);
    }
    _exit(128 + signal);
}

}  // namespace

int RemoveOnInterrupt(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int ticket = 0; ticket < kPlaces; ++ticket) {
        int expected = kFree;
        if (!places[ticket].State.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(places[ticket].Path, path.c_str(), path.size() + 1);
        places[ticket].State.store(kHeld);
        return ticket;
    }
    return -1;
}

void ForgetOnInterrupt(int ticket) {
    if (ticket >= 0 && ticket < kPlaces) places[ticket].State.store(kFree);
}

void EndCleanlyOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigfillset(&action.sa_mask);  // one handler at a time
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kelvaro
