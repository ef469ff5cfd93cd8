#pragma once
// How many rows at the top of a JPEG libjpeg decoded from data the file really holds.
// When the coded data ends early libjpeg warns and goes on as if the rest were zero, so the
// picture is always complete in size; the rows from where the data ran out on are made up
// (mid-grey, or for arithmetic coding garbage). The rows it had finished handing out by
// then are real; in a file of several scans (progressive, or one component a scan), which
// libjpeg reads whole before the first row comes out, the real rows are those above the
// block row the last scan stopped in.
//
// Huffman-coded data ends at the decoder's "premature end of data segment" with the end
// marker next (libjpeg reads ahead, so the end of the file alone may come while the last
// rows still have all their data); arithmetic-coded data gives no such word, so there the
// end of the file counts.

#include <cstdint>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace kelvaro {

class JpegRowsDelivered {
public:
    // Told after jpeg_read_header, before the decoding starts.
    void Begin(j_decompress_ptr info) { HasMultipleScans = jpeg_has_multiple_scans(info) != FALSE; }
    // Told every warning libjpeg gives while the picture is decoded.
    void Heard(j_decompress_ptr info);
    bool RanOut() const { return DataRanOut; }
    bool MultipleScans() const { return HasMultipleScans; }
    // Of a picture `height` rows high: all of them unless the data ran out.
    std::uint32_t Rows(std::uint32_t height) const { return DataRanOut ? RowsDelivered : height; }

private:
    bool HasMultipleScans = false;
    bool DataRanOut = false;
    std::uint32_t RowsDelivered = 0;
};

}  // namespace kelvaro
