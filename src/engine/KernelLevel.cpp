/*
 * Finds which kernel levels the CPU can run and picks the widest once, on first use;
 * UseKernelLevel may later switch to another runnable level. The choice is one atomic enum read
 * and written with relaxed ordering, since no other data travels with it.
 */
#include "engine/KernelLevel.h"

#include <atomic>

namespace kelvaro {
namespace {

bool CanRun(KernelLevel level) {
#if defined(__x86_64__)
    // The psABI's names check every feature of the level, and whether the
    // operating system saves the wide registers.
    __builtin_cpu_init();
    switch (level) {
    case KernelLevel::Avx2:
        return __builtin_cpu_supports("x86-64-v3");
    case KernelLevel::Sse41:
        return __builtin_cpu_supports("x86-64-v2");
    case KernelLevel::Portable:
        return true;
    }
    // Reached only for a value outside the enum.
    return false;
#else
    return level == KernelLevel::Portable;
#endif
}

KernelLevel WidestLevel() {
    // Widest first, so the first level that runs wins.
    for (KernelLevel level : {KernelLevel::Avx2, KernelLevel::Sse41})
        if (CanRun(level)) return level;
    return KernelLevel::Portable;
}

std::atomic<KernelLevel>& ChosenLevel() {
    // A function-local static is initialised once, thread-safely, on the first call from
    // ActiveKernelLevel or UseKernelLevel.
    static std::atomic<KernelLevel> chosen{WidestLevel()};
    return chosen;
}

}  // namespace

const char* KernelLevelName(KernelLevel level) {
    switch (level) {
    case KernelLevel::Avx2:
        return "x86-64-v3 (AVX2)";
    case KernelLevel::Sse41:
        return "x86-64-v2 (SSE4.1)";
    case KernelLevel::Portable:
        break;
    }
    return "portable";
}

std::vector<KernelLevel> KernelLevelsThisMachineRuns() {
    std::vector<KernelLevel> levels;
    for (KernelLevel level : {KernelLevel::Portable, KernelLevel::Sse41, KernelLevel::Avx2})
        if (CanRun(level)) levels.push_back(level);
    return levels;
}

KernelLevel ActiveKernelLevel() { return ChosenLevel().load(std::memory_order_relaxed); }

bool UseKernelLevel(KernelLevel level) {
    // A level the CPU cannot run leaves the choice unchanged.
    if (!CanRun(level)) return false;
    ChosenLevel().store(level, std::memory_order_relaxed);
    return true;
}

}  // namespace kelvaro
