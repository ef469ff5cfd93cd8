#pragma once
// The pixel passes' inner loops are built once for each x86-64 level whose
// registers they can use, and the CPU the program runs on picks one when the
// program starts: one binary then runs on every x86-64 machine, and as fast as
// the old build for its own machine did where the CPU has AVX2. Every level gives
// the same bytes, since the wide code does the narrow code's operations in the
// same order lane by lane.

#include <type_traits>
#include <vector>

namespace kelvaro {

enum class KernelLevel {
    Portable,  // any x86-64 CPU (SSE2), and every other processor
    Sse41,     // x86-64-v2
    Avx2,      // x86-64-v3
};

const char* KernelLevelName(KernelLevel level);

// Every level this CPU can run, Portable first.
std::vector<KernelLevel> KernelLevelsThisMachineRuns();

// The widest level the CPU runs, unless UseKernelLevel chose another.
KernelLevel ActiveKernelLevel();

// For comparing the levels: false, with nothing changed, when this CPU cannot
// run `level`. Not to be called while a render runs.
bool UseKernelLevel(KernelLevel level);

// Calls `call` with the active level as a compile-time constant
// (std::integral_constant), so that it can name that level's build of a kernel.
template <typename Call>
decltype(auto) AtActiveKernelLevel(Call&& call) {
#if defined(__x86_64__)
    switch (ActiveKernelLevel()) {
    case KernelLevel::Avx2:
        return call(std::integral_constant<KernelLevel, KernelLevel::Avx2>{});
    case KernelLevel::Sse41:
        return call(std::integral_constant<KernelLevel, KernelLevel::Sse41>{});
    case KernelLevel::Portable:
        break;
    }
#endif
    return call(std::integral_constant<KernelLevel, KernelLevel::Portable>{});
}

}  // namespace kelvaro
