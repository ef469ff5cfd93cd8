#pragma once
// The camera fields of a photo, read by FreeImage from its headers alone, for the decode
// helper. FreeImage's metadata readers crash on some damaged blocks, so they run in a child
// process: a crash there costs the fields, not the photo. The child starts at once and is
// heard later, so that the decoding may go on meanwhile.
//
// The child dies with the process that started it, whatever ends that one (kill -9
// included), through the kernel's parent-death signal. That signal follows the thread that
// started the child, not the process: start it on a thread that lives until it is heard
// (the helper's main thread).

#include <sys/types.h>

#include <chrono>
#include <string>

#include "imageio/CameraExif.h"

namespace kelvaro {

// Past this the reader is stopped and only the camera fields are lost: of the processor's
// time, against a runaway EXIF thumbnail, and of the clock's, against a file whose reading
// stalls. The helper's first reply of rows that arrive waits for the fields.
constexpr std::chrono::seconds kHeaderReadingTime{5};

struct HeaderExifReader {
    pid_t Child = -1;  // -1: it could not be started, and is heard as empty
    int Channel = -1;
    std::chrono::steady_clock::time_point Deadline;
};

HeaderExifReader StartHeaderExifReader(const std::string& path,
                                       std::chrono::milliseconds timeLimit = kHeaderReadingTime);

// What the child read; empty when it failed, or had not answered by its deadline (it is
// then stopped). The child is collected in every case.
CameraExif CollectHeaderExif(const HeaderExifReader& reader);

// Both, for a caller with nothing to do meanwhile.
CameraExif ReadHeaderExif(const std::string& path);

}  // namespace kelvaro
