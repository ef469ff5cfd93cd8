#pragma once
// A photo loaded as LoadPhoto does, for a render that starts on the top rows while
// the helper is still decoding the rest. Colour JPGs and plain RGB TIFFs, decoded
// straight into the shared memory, arrive row by row; every other photo arrives
// whole before the constructor returns. The helper's crashes, refusals and time-outs end up in the
// photo's error as with LoadPhoto.

#include <sys/types.h>

#include <chrono>
#include <string>

#include "imageio/DecodeReply.h"
#include "imageio/PhotoLoader.h"
#include "pixels/ArrivingRows.h"

namespace kelvaro {

class PhotoStream final : public ArrivingRows {
public:
    // Returns once the photo's size and camera fields are known, or the photo is
    // loaded whole, or loading failed. Without `rowsAsDecoded` it is always whole.
    PhotoStream(const std::string& path, const LoadOptions& options, bool rowsAsDecoded = true);
    ~PhotoStream() override;  // a helper still running is stopped
    PhotoStream(const PhotoStream&) = delete;
    PhotoStream& operator=(const PhotoStream&) = delete;

    // While Arriving(), only the first Ready() rows of the image are final, and the
    // warning and missing rows are known only after Finish().
    LoadedPhoto& Photo() { return Loaded; }
    bool Arriving() const { return Child >= 0; }
    bool WaitFor(std::uint32_t rows) override;
    // Waits for the helper's end: the photo then has its warning and missing rows,
    // or its error (the image stays, with what arrived).
    LoadedPhoto& Finish();

private:
    void Conclude(int state, const DecodeReply& reply, const DecodeExifRecord& exif);

    std::string Path;
    std::chrono::steady_clock::time_point Deadline;
    std::chrono::milliseconds TimeLimit{0};
    int Shared = -1;
    int ReplyEnd = -1;
    pid_t Child = -1;
    std::uint32_t Whole = 0;  // the count of rows of a photo that arrived whole
    std::uint32_t Width = 0, Height = 0, Pitch = 0, BitsPerPixel = 0;
    LoadedPhoto Loaded;
};

}  // namespace kelvaro
