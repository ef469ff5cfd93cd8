#pragma once
// Where a full-size render puts its rows: bands of rows handed out to the cores
// and taken back in order, so that an encoder can write the file while the rest
// is still being rendered and no full-size image is ever held.

#include "pixels/ImageBuffer.h"

namespace kelvaro {

class BandSink {
public:
    virtual ~BandSink() = default;

    // Once, before any band: the rendered rectangle's size, the rows of every band
    // but the last, and how many bands may be between rendering and writing at once.
    virtual bool Begin(int width, int height, int bandRows, int slots) = 0;
    // Where band `band` is rendered: `rows` rows of the rectangle's width, of the
    // depth the sink wants (3 or 6 bytes per pixel). A slot is not handed out again
    // before the band that had it was written.
    virtual ImageBuffer BandTarget(int band, int slot, int rows) = 0;
    // Right after rendering, on the thread that rendered it: several bands may be here at once.
    virtual bool FinishBand(int band, int slot, int rows) {
        (void)band, (void)slot, (void)rows;
        return true;
    }
    // Bands in order, one at a time, on any thread.
    virtual bool WriteBand(int band, int slot, int rows) = 0;
};

}  // namespace kelvaro
