#pragma once
// The camera fields as they cross from the decode helper to the program: a
// CameraExif in the fixed-size record that follows the helper's reply, and back.

#include "imageio/CameraExif.h"
#include "imageio/DecodeReply.h"

namespace kelvaro {

// Texts longer than the record's fields are cut; a focal length it cannot hold is 0.
DecodeExifRecord RecordOf(const CameraExif& exif);
CameraExif CameraExifOf(const DecodeExifRecord& record);

}  // namespace kelvaro
