/*
 * Turns values and a photo size into a lens key, and prepares from a key an unchanging lens that
 * copies the built-in tables and selects one lens from them. The built-in tables are filled once,
 * on first use, and only copied afterwards, so a prepared lens's own profile change never reaches
 * them. The cache searches under its lock, prepares a missing lens outside it, then inserts at the
 * front.
 */
#include "engine/PreparedLens.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/LensPreparation.h"
#include "lens/LensTableData.h"

namespace kelvaro {

LensKey LensKeyFor(const Corrections& values, int photoWidth, int photoHeight) {
    LensKey key;
    // The key counts lenses from 1, while the values hold a list position counted from 0.
    key.Lens = values.LensPosition + 1;
    key.Camera = values.CameraPosition;
    key.FocalLength = values.FocalLength;
    key.Warp = values.Warp;
    key.CenterEdgesH = values.CenterEdgesH;
    key.CenterEdgesV = values.CenterEdgesV;
    key.PhotoWidth = photoWidth;
    key.PhotoHeight = photoHeight;
    return key;
}

const LensModel& BuiltInLensTables() {
    // Filled on the first call by the thread-safe static initialisation and kept for the rest of
    // the program.
    static const LensModel* const tables = [] {
        auto* model = new LensModel;
        StartEngine(*model, Corrections{});
        return model;
    }();
    return *tables;
}

PreparedLens::PreparedLens(const LensKey& key) : Identity(key), Lens(std::make_unique<LensModel>()) {
    const LensModel& tables = BuiltInLensTables();
    // Lens or camera numbers out of range are clamped to the ends of the tables, not rejected.
    const int lens = std::clamp(key.Lens, 1, kBuiltInLensCount);
    const int camera = std::clamp(key.Camera, 0, static_cast<int>(tables.CameraTable.size()) - 1);
    LensModel& m = *Lens;
    m.LensTable = tables.LensTable;
    m.ZoomCircleTable = tables.ZoomCircleTable;
    m.ZoomAngleTable = tables.ZoomAngleTable;
    m.CameraTable = tables.CameraTable;
    m.CameraIndex = camera;
    // The rectilinear profile's angle of view follows the focal length and the sensor.
    LensProfile& profile = m.LensTable[lens];
    if (profile.LensType == kLensTypeRectilinear)
        profile.HalfAngle = RectilinearHalfAngle(m, camera, key.FocalLength);

    Corrections values;
    values.FocalLength = key.FocalLength;
    values.CenterEdgesH = key.CenterEdgesH;
    values.CenterEdgesV = key.CenterEdgesV;
    SelectLens(m, lens, values);

    ScaleToPhoto = kelvaro::FieldScale(m, key.PhotoWidth, key.PhotoHeight, key.Warp);
    if (m.LensType == kLensTypeZoomFisheye)
        ScaleToPhoto = static_cast<float>(static_cast<double>(ScaleToPhoto) *
                                          m.ZoomCircleTable[ZoomTableFocal(key.FocalLength)] / 2464.0);
}

std::shared_ptr<const PreparedLens> PreparedLensCache::For(const LensKey& key) {
    {
        std::lock_guard<std::mutex> held(Lock);
        for (auto it = Recent.begin(); it != Recent.end(); ++it)
            if ((*it)->Key() == key) {
                // A hit moves to the front, so the entry dropped at the back is always the least
                // recently asked for.
                Recent.splice(Recent.begin(), Recent, it);
                return Recent.front();
            }
    }
    // Prepared outside the lock: a render on another thread need not wait for it.
    auto made = std::make_shared<const PreparedLens>(key);
    // Two threads missing the same key may both prepare it and both push their copy. At most kKept
    // (4) entries stay, and a dropped lens lives on in the callers that still hold it.
    std::lock_guard<std::mutex> held(Lock);
    Recent.push_front(made);
    if (Recent.size() > kKept) Recent.pop_back();
    return made;
}

}  // namespace kelvaro
