#pragma once
// A TIFF written strip by strip while the rest of the picture is still being
// rendered, with libtiff: one strip per band, RGB, 8 or 16 bits per channel,
// uncompressed or LZW with horizontal differencing, 72 dpi, the tags FreeImage
// writes for a whole image. With LZW each band is compressed (LzwStripEncoder) on
// the core that rendered it, so compression runs on every core while the strips
// go out in order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pixels/BandSink.h"
#include "imageio/AtomicFileWrite.h"
#include "imageio/LzwStripEncoder.h"
#include "imageio/Status.h"

namespace kelvaro {

class TiffBandWriter : public BandSink {
public:
    // The file must have begun; `path` is the target's name for the messages.
    // Bands arrive as 8-bit blue, green, red or 16-bit red, green, blue.
    TiffBandWriter(AtomicFileWrite& file, std::string path, bool sixteenBit, bool lzw);
    ~TiffBandWriter() override;
    TiffBandWriter(const TiffBandWriter&) = delete;
    TiffBandWriter& operator=(const TiffBandWriter&) = delete;

    bool Begin(int width, int height, int bandRows, int slots) override;
    ImageBuffer BandTarget(int band, int slot, int rows) override;
    bool FinishBand(int band, int slot, int rows) override;
    bool WriteBand(int band, int slot, int rows) override;

    // After the last band: the directory and the end of the file.
    Status Finish();

    struct Output;

private:
    AtomicFileWrite& File;
    std::string Path;
    bool SixteenBit;
    bool Lzw;
    std::unique_ptr<Output> Destination;
    std::vector<std::uint8_t> Bands;
    std::vector<LzwStripEncoder> Encoders;  // per slot: its band's strip until written
    int Width = 0;
    int Height = 0;
    int BandRows = 0;
    std::string Failure;
};

}  // namespace kelvaro
