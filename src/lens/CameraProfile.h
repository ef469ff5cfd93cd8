#pragma once
// One camera body of the built-in table, as the engine holds it at run time.

#include <string>

namespace kelvaro {

struct CameraProfile {
    std::string Name;
    // "LONGxSHORT:WIDTH," entries: an image of exactly that size uses that much of the sensor.
    std::string Resolutions;
    int SensorWidth = 0;  // hundredths of a millimetre, long side
    int Width3x2 = 0;     // 0 = SensorWidth
    int Width4x3 = 0;
    int Width16x9 = 0;
    int Width1x1 = 0;
};

}  // namespace kelvaro
