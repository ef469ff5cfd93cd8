#pragma once
// Loading a photo without ever crashing or hanging the program. The file is decoded by the
// helper kelvaro-decode in a process of its own, which hands the pixels back through
// shared memory; the returned bitmap uses that memory directly. A crash, a refusal or a
// time-out of the helper becomes the loading error and the program goes on.

#include <chrono>
#include <cstdint>
#include <string>

#include "imageio/Bitmap.h"
#include "imageio/CameraExif.h"

namespace kelvaro {

// Half of the machine's memory, at most 8 GB: beyond that no real photo goes, while
// a few bytes of header can declare 65000 x 65000 pixels.
std::uint64_t DefaultDecodeMemoryLimit();

struct LoadOptions {
    std::uint64_t MemoryLimitBytes = DefaultDecodeMemoryLimit();
    std::chrono::milliseconds TimeLimit{60000};
    // Empty: kelvaro-decode beside the running program, else the one built with it.
    std::string HelperPath;
    // More than 0: a smaller picture of a colour JPG for a first look, decoded at 1/2, 1/4
    // or 1/8 of its size, the smallest at least this long (LoadedPhoto::FullWidth says
    // the photo's own size); any other file fails, without judging it.
    std::uint32_t ScaledLongSide = 0;
};

struct LoadedPhoto {
    // 24-bit blue-green-red or 48-bit red-green-blue, row 0 at the top in memory;
    // empty after a failure.
    Bitmap Image;
    std::string Error;  // "<path>: <reason>"; empty on success
    // With Error: the file itself cannot be read as a photo (missing, unreadable, empty,
    // refused by the decoder or making it crash), so another try gives the same answer.
    // False where what failed was around it (memory, the helper stopped from outside, time).
    bool FileRefused = false;
    // The decoder's complaints about the pixels of a file it still read (e.g. "Premature
    // end of JPEG file"); complaints about metadata alone are left out. Empty for a sound file.
    std::string Warning;
    // Rows at the bottom of the picture the decoder never reached (filled with one colour):
    // more than none means a large part of the picture is missing.
    int MissingRows = 0;
    std::string DecodedDepth;  // the file's own depth, e.g. "16-bit grey"
    bool Converted = false;    // the depth was changed to 24 or 48 bits
    CameraExif Camera;         // what the EXIF says about camera and lens; empty without EXIF
    // A scaled picture (LoadOptions::ScaledLongSide): the photo's own size; else 0.
    int FullWidth = 0;
    int FullHeight = 0;

    bool Ok() const { return static_cast<bool>(Image); }
    bool Damaged() const { return !Warning.empty(); }
};

LoadedPhoto LoadPhoto(const std::string& path, const LoadOptions& options = {});

// The helper LoadPhoto starts when LoadOptions names none; empty when it is missing.
std::string FindDecodeHelper();

}  // namespace kelvaro
