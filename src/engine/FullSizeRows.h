#pragma once
// One row of the full-size pass: the mapping and the sampler chosen for the
// photo's and the output's depths, in the build for each kernel level
// (kernels/FullSizeRows.cpp).

#include <cstdint>

#include "engine/FullSizeBands.h"
#include "engine/KernelLevel.h"

namespace kelvaro {

// Row y of the output, columns [x0, x1), into dest. False when the source rows
// it needs never arrived; the row is then unfinished.
using FullSizeRowRenderer = bool (*)(const FullSizePixels& pixels, int x0, int x1, int y, std::uint8_t* dest,
                                     int destBytes);

template <KernelLevel Level>
FullSizeRowRenderer ChooseFullSizeRowRenderer(const FullSizePixels& pixels, int destBytes);
template <>
FullSizeRowRenderer ChooseFullSizeRowRenderer<KernelLevel::Portable>(const FullSizePixels&, int);
template <>
FullSizeRowRenderer ChooseFullSizeRowRenderer<KernelLevel::Sse41>(const FullSizePixels&, int);
template <>
FullSizeRowRenderer ChooseFullSizeRowRenderer<KernelLevel::Avx2>(const FullSizePixels&, int);

// The active kernel level's renderer.
inline FullSizeRowRenderer ChooseFullSizeRowRenderer(const FullSizePixels& pixels, int destBytes) {
    return AtActiveKernelLevel([&](auto level) { return ChooseFullSizeRowRenderer<level()>(pixels, destBytes); });
}

}  // namespace kelvaro
