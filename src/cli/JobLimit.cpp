/*
 * Sizes the parallel jobs of a run by memory: JobMemoryNeed estimates one job from the photo's
 * declared size, and JobsWithinMemory divides the limit by it.
 */
#include "cli/JobLimit.h"

#include <algorithm>
#include <optional>
#include <string>

#include "imageio/DeclaredSizeGuard.h"

namespace kelvaro::cli {

std::uint64_t JobMemoryNeed(const std::string& photo, std::uint64_t limitBytes) {
    const std::optional<DeclaredPicture> picture = ReadDeclaredPicture(photo);
    if (!picture || !GuardDeclaredSize(photo, limitBytes).empty()) return 0;
    const std::uint64_t result = picture->Width * picture->Height * 6;
    return DeclaredMemoryNeed(*picture) + 2 * result;
}

int JobsWithinMemory(int requested, std::uint64_t perJobBytes, std::uint64_t limitBytes) {
    requested = std::max(requested, 1);
    if (perJobBytes == 0) return requested;
    // E.g. a 1000 MB limit, 300 MB a job and 8 asked: 3 fit; a 2000 MB job gives 0, raised to 1.
    const std::uint64_t fitting = limitBytes / perJobBytes;
    return static_cast<int>(std::clamp<std::uint64_t>(fitting, 1, static_cast<std::uint64_t>(requested)));
}

}  // namespace kelvaro::cli
