#pragma once
// A JPG written band by band while the rest of the picture is still being
// rendered, with libjpeg-turbo: baseline, 4:2:0, the quality's standard tables,
// the accurate integer DCT and a 72-dpi JFIF header, the same file FreeImage's
// save of the whole image gives. Rows arrive top first, 8-bit blue, green, red.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pixels/BandSink.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/Status.h"

namespace kelvaro {

class JpegBandWriter : public BandSink {
public:
    // The file must have begun; this writer only appends to its stream.
    // `path` is the target's name for the messages.
    JpegBandWriter(AtomicFileWrite& file, std::string path, int quality);
    ~JpegBandWriter() override;
    JpegBandWriter(const JpegBandWriter&) = delete;
    JpegBandWriter& operator=(const JpegBandWriter&) = delete;

    bool Begin(int width, int height, int bandRows, int slots) override;
    ImageBuffer BandTarget(int band, int slot, int rows) override;
    bool WriteBand(int band, int slot, int rows) override;

    // After the last band: the end of the JPG. The error names the file and the reason.
    Status Finish();

    struct Encoder;

private:
    AtomicFileWrite& File;
    std::string Path;
    int Quality;
    std::unique_ptr<Encoder> Compressor;
    std::vector<std::uint8_t> Bands;
    int Width = 0;
    int BandRows = 0;
};

}  // namespace kelvaro
