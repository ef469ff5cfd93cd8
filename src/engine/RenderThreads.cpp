#include "engine/RenderThreads.h"

#include <sched.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace kelvaro {

int DefaultRenderThreads() {
    if (const char* told = std::getenv("OMP_NUM_THREADS")) {
        // "4" or a list such as "4,2" for nested levels: the first level is ours.
        char* end = nullptr;
        const long n = std::strtol(told, &end, 10);
        if (end != told && (*end == '\0' || *end == ',') && n > 0 && n <= 1024) return static_cast<int>(n);
    }
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int n = CPU_COUNT(&allowed);
        if (n > 0) return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace kelvaro
