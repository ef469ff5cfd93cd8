/*
 * Copies the compiled-in lens and camera rows into a LensModel's 1-based tables and refills the
 * optional choice lists from them; with null lists only the tables are written. StartEngine fixes
 * the order: lens table, then SelectLens and SelectCamera, then the camera table, because
 * FillCameraTable reads LensIndex and writes CameraIndex.
 */
#include "engine/EngineSetup.h"

#include <algorithm>
#include <cmath>

#include "lens/CameraTableData.h"
#include "engine/LensPreparation.h"
#include "lens/LensTableData.h"

namespace kelvaro {

// CurveLookup gets kCurveLookupLast + 1 zeros, so every index CurveForward clamps to,
// 0..kCurveLookupLast, exists before any lens fills it.
LensModel::LensModel() : CurveLookup(kCurveLookupLast + 1, 0.0f) {}

// Rounds to whole hundredths of a degree, e.g. 1.237 gives 123.7 and then 124.
int RotationHundredths(double degrees) { return static_cast<int>(std::nearbyint(degrees * 100.0)); }

void FillLensTable(LensModel& lens, ChoiceList* lensList) {
    // The tables are 1-based: data row k - 1 fills slot k, and slot 0 is never written here.
    for (int k = 1; k <= kBuiltInLensCount; ++k) {
        const LensRow& row = kLensRows[k - 1];
        LensProfile& p = lens.LensTable[k];
        // Reset first, so fields the row does not supply start from their defaults rather than the
        // previous lens's values.
        p = LensProfile{};
        // Points land at 1..PointCount, the numbering PointCurve uses for keys[1..n].
        std::copy(row.Ideal, row.Ideal + row.PointCount, p.CurveIdeal.begin() + 1);
        std::copy(row.Fisheye, row.Fisheye + row.PointCount, p.CurveFisheye.begin() + 1);
        p.CurvePointCount = row.PointCount;
        p.LensType = row.LensType;
        p.CurveKind = row.CurveKind;
        p.Name = row.Name;
        p.LensStretch = row.LensStretch;
        p.HalfAngle = row.HalfAngle;
        p.FocalMin = row.FocalMin;
        p.FocalMax = row.FocalMax;
        std::copy(row.Atan.begin(), row.Atan.end(), p.AtanCoeffs.begin() + 1);
        p.AtanSplit1 = row.AtanSplit1;
        p.AtanSplit2 = row.AtanSplit2;
        p.ReferenceHalfWidth = row.ReferenceHalfWidth;
        p.DefaultCamera = row.DefaultCamera;
    }
    // Indexed directly by focal length; entries outside kZoomFirstFocal..kZoomLastFocal stay 0.
    lens.ZoomCircleTable.fill(0.0f);
    lens.ZoomAngleTable.fill(0.0f);
    for (int f = kZoomFirstFocal; f <= kZoomLastFocal; ++f) {
        lens.ZoomCircleTable[f] = kZoomCircle[f - kZoomFirstFocal];
        lens.ZoomAngleTable[f] = kZoomAngle[f - kZoomFirstFocal];
    }
    if (lensList) {
        lensList->Clear();
        // List item k - 1 is table slot k.
        for (int k = 1; k <= kBuiltInLensCount; ++k) lensList->Add(lens.LensTable[k].Name);
    }
}

void FillCameraTable(LensModel& lens, ChoiceList* cameraList) {
    // Clears every slot up to kCameraTableSize, including those past the built-in cameras.
    for (int k = 1; k <= kCameraTableSize; ++k) lens.CameraTable[k] = CameraProfile{};
    for (int k = 1; k <= kBuiltInCameraCount; ++k) {
        const CameraRow& row = kCameraRows[k - 1];
        CameraProfile& c = lens.CameraTable[k];
        c.Name = row.Name;
        c.Resolutions = row.Resolutions;
        c.SensorWidth = row.SensorWidth;
        c.Width3x2 = row.Width3x2;
        c.Width4x3 = row.Width4x3;
        c.Width16x9 = row.Width16x9;
        c.Width1x1 = row.Width1x1;
    }

    // The two generic fisheyes were measured without a particular body in mind.
    const bool genericLens = lens.LensIndex == 1 || lens.LensIndex == 2;
    // For a non-generic lens, item 0 is kDefaultFullFrameItem and camera k sits at item k, so this
    // table slot number is also the list position selected below.
    const int defaultCamera = lens.LensTable[lens.LensIndex].DefaultCamera;
    if (cameraList) {
        cameraList->Clear();
        if (genericLens) {
            cameraList->Add(kAnyCameraItem);
        } else {
            cameraList->Add(kDefaultFullFrameItem);
            for (int k = 1; k <= kBuiltInCameraCount; ++k) cameraList->Add(lens.CameraTable[k].Name);
        }
        // A generic lens gets a single greyed item.
        cameraList->SetEnabled(!genericLens);
        cameraList->Select(defaultCamera);
    }
    lens.CameraIndex = defaultCamera;
}

void StartEngine(LensModel& lens, const Corrections& values, ChoiceList* lensList, ChoiceList* cameraList) {
    FillLensTable(lens, lensList);
    // List position 0 is table slot 1, matching this SelectLens call. FillCameraTable runs last
    // and leaves CameraIndex at that lens's DefaultCamera, replacing what SelectCamera set.
    SelectLens(lens, 1, values);
    SelectCamera(lens, 0, values);
    if (lensList) lensList->Select(0);
    FillCameraTable(lens, cameraList);
}

}  // namespace kelvaro
