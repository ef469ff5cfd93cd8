#pragma once
// The lens as a render reads it: the chosen lens's curve fitted and tabled for one
// lens, camera, focal length, warp, centre/edges setting and photo size, and the field
// scale that ties it to the photo's pixels. Made once, never changed afterwards, so
// any number of renders on any threads may share it.

#include <list>
#include <memory>
#include <mutex>

#include "engine/Corrections.h"
#include "engine/LensModel.h"

namespace kelvaro {

// Everything a prepared lens depends on.
struct LensKey {
    int Lens = 1;    // lens number, from 1
    int Camera = 0;  // camera list position
    int FocalLength = 18;
    int Warp = 0;
    int CenterEdgesH = 0;
    int CenterEdgesV = 0;
    int PhotoWidth = 0;
    int PhotoHeight = 0;
    bool operator==(const LensKey&) const = default;
};

LensKey LensKeyFor(const Corrections& values, int photoWidth, int photoHeight);

// The built-in lens and camera tables, filled once for the whole program and never
// changed; every prepared lens starts from them.
const LensModel& BuiltInLensTables();

class PreparedLens {
public:
    explicit PreparedLens(const LensKey& key);
    PreparedLens(const PreparedLens&) = delete;
    PreparedLens& operator=(const PreparedLens&) = delete;

    const LensKey& Key() const { return Identity; }
    // The curve and the scalars of the chosen lens (with the tables it came from).
    const LensModel& Model() const { return *Lens; }
    // Ties the curve's normalised radius to the photo: warp, the camera's sensor
    // and a zoom fisheye's image circle included.
    float FieldScale() const { return ScaleToPhoto; }

private:
    LensKey Identity;
    std::unique_ptr<LensModel> Lens;
    float ScaleToPhoto = 1.0f;
};

// Shares prepared lenses between the renders that ask for the same key, so a slider
// that does not touch the lens costs no preparation. Safe from any thread.
class PreparedLensCache {
public:
    std::shared_ptr<const PreparedLens> For(const LensKey& key);
    std::shared_ptr<const PreparedLens> For(const Corrections& values, int photoWidth, int photoHeight) {
        return For(LensKeyFor(values, photoWidth, photoHeight));
    }

private:
    static constexpr std::size_t kKept = 4;  // the last few: undo and redo go back and forth
    std::mutex Lock;
    std::list<std::shared_ptr<const PreparedLens>> Recent;  // most recent first
};

}  // namespace kelvaro
