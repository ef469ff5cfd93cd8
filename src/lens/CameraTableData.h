#pragma once
// The 118 built-in camera bodies, as constant data.

#include <array>

namespace kelvaro {

struct CameraRow {
    const char* Name;
    int SensorWidth;
    const char* Resolutions;
    int Width3x2;
    int Width4x3;
    int Width16x9;
    int Width1x1;
};

constexpr int kBuiltInCameraCount = 118;
constexpr int kCameraTableSize = 200;

// Camera list texts that have no table entry.
constexpr const char* kAnyCameraItem = "--- Any camera ---";
constexpr const char* kDefaultFullFrameItem = "Default FX camera (24mmx36mm)";
constexpr int kFullFrameSensorWidth = 3600;

extern const std::array<CameraRow, kBuiltInCameraCount> kCameraRows;

}  // namespace kelvaro
