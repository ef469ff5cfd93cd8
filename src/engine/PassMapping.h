#pragma once
// Everything one pass maps pixels with: the setup built from the prepared lens and the
// values, the fit table it points into, the per-column and per-row tables where they
// apply, and where the photo lies around the mapped offsets. The render, the automatic
// crop and the tests build it the same way here.

#include <vector>

#include "engine/Corrections.h"
#include "engine/MappingSetup.h"
#include "engine/PassGeometry.h"
#include "engine/PreparedLens.h"
#include "engine/SeparableMapping.h"

namespace kelvaro {

// The sizes of a pass over the whole photo at its own size.
RenderSize FullSizeRenderSize(int photoWidth, int photoHeight);

class PassMapping {
public:
    PassMapping(const PreparedLens& lens, const Corrections& values, const RenderSize& size, bool quickPass);
    // The setup points into the fit table it owns.
    PassMapping(const PassMapping&) = delete;
    PassMapping& operator=(const PassMapping&) = delete;

    PixelMapper Mapper() const { return {Constants, UsesTables ? &Tables : nullptr}; }
    const MappingSetup& Setup() const { return Constants; }
    const PassGeometry& Photo() const { return Geometry; }

private:
    std::vector<float> FitTable;
    MappingSetup Constants;
    SeparableMapping Tables;
    bool UsesTables = false;
    PassGeometry Geometry;
};

}  // namespace kelvaro
