/*
 * Counts the rows at a photo's top that its decoder reads from data the file really holds, by
 * running libjpeg or libtiff over it while keeping no pixels. For a JPEG, JpegCounter sends
 * libjpeg's warnings and fatal errors back through longjmp into CountJpegRows, which turns the
 * point where decoding stopped into a row count through JpegRowsDelivered. For a TIFF, each strip
 * or row of tiles is decoded in order until libtiff fails on one.
 */
#include "imageio/DeliveredRows.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <tiffio.h>

#include "imageio/JpegRowsDelivered.h"
#include "imageio/TiffMessages.h"

namespace kelvaro {
namespace {

struct JpegCounter {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Failed;
    std::FILE* File = nullptr;
    JpegRowsDelivered Delivered;

    static void EmitMessage(j_common_ptr info, int level) {
        // Only warnings (negative levels) are passed on; trace messages are dropped.
        if (level >= 0) return;
        auto* self = static_cast<JpegCounter*>(info->client_data);
        self->Delivered.Heard(reinterpret_cast<j_decompress_ptr>(info));
        if (self->Delivered.RanOut()) std::longjmp(self->Failed, 1);  // the count is known
    }
    // This replaces libjpeg's default fatal handler, which ends the process, with a jump back into
    // CountJpegRows.
    static void ErrorExit(j_common_ptr info) { std::longjmp(static_cast<JpegCounter*>(info->client_data)->Failed, 1); }
    ~JpegCounter() {
        jpeg_destroy_decompress(&Info);
        if (File) std::fclose(File);
    }
};

// Counts through libjpeg; false when it gave up before the picture's size was known.
bool CountJpegRows(JpegCounter& c, std::uint32_t& rows) {
    std::vector<JSAMPLE> buffer;
    // Every warning that ran the data out and every fatal error lands here. An image_height of 0
    // means the header was never read, so there is no count to give.
    if (setjmp(c.Failed)) {
        if (c.Info.image_height == 0) return false;
        // The data ran out where the count says; a fatal error ends the rows where it came.
        rows = c.Delivered.RanOut() ? c.Delivered.Rows(c.Info.image_height)
                                    : std::min(c.Delivered.Rows(c.Info.image_height), c.Info.output_scanline);
        return true;
    }
    jpeg_create_decompress(&c.Info);
    jpeg_stdio_src(&c.Info, c.File);
    if (jpeg_read_header(&c.Info, TRUE) != JPEG_HEADER_OK) return false;
    c.Delivered.Begin(&c.Info);
    c.Info.dct_method = JDCT_IFAST;  // only where the data ends matters, not the pixels
    c.Info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&c.Info);
    const std::size_t rowBytes = std::size_t{c.Info.output_width} * static_cast<std::size_t>(c.Info.output_components);
    // The buffer holds rec_outbuf_height rows, so each jpeg_read_scanlines call can return as many
    // rows as libjpeg prefers.
    buffer.resize(rowBytes * static_cast<std::size_t>(c.Info.rec_outbuf_height));
    std::vector<JSAMPROW> pointers(static_cast<std::size_t>(c.Info.rec_outbuf_height));
    for (std::size_t r = 0; r < pointers.size(); ++r) pointers[r] = buffer.data() + r * rowBytes;
    while (c.Info.output_scanline < c.Info.output_height)
        jpeg_read_scanlines(&c.Info, pointers.data(), static_cast<JDIMENSION>(pointers.size()));
    rows = c.Delivered.Rows(c.Info.output_height);
    // Aborting instead of finishing stops without reading the file past the last scanline.
    jpeg_abort_decompress(&c.Info);
    return true;
}

}  // namespace

std::optional<std::uint32_t> JpegRowsDeliveredIn(const std::string& path) {
    JpegCounter c;
    // The error manager must be set before jpeg_create_decompress, and client_data lets the static
    // handlers find this counter.
    c.Info.err = jpeg_std_error(&c.Errors);
    c.Errors.error_exit = JpegCounter::ErrorExit;
    c.Errors.emit_message = JpegCounter::EmitMessage;
    c.Info.client_data = &c;
    c.File = std::fopen(path.c_str(), "rb");
    if (c.File == nullptr) return std::nullopt;
    std::uint32_t rows = 0;
    if (!CountJpegRows(c, rows)) return std::nullopt;
    return rows;
}

std::optional<std::uint32_t> TiffRowsDeliveredIn(const std::string& path) {
    // Heard here alone: a decoding this pass serves (FreeImageMessages) has had its say.
    const TiffMessages heard;
    // Mode "m" keeps libtiff from memory-mapping the file.
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "rm"), TIFFClose);
    if (!tiff || heard.HeardError()) return std::nullopt;
    std::uint32_t height = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height)) return std::nullopt;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    std::uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    // With separate planes each sample has its own strips or tiles, so every plane is read for
    // each band of rows.
    const std::uint32_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;

    const bool tiled = TIFFIsTiled(tiff.get()) != 0;
    std::uint32_t pieceHeight = 0, width = 0, tileWidth = 1;
    if (tiled) {
        TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &pieceHeight);
        TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    } else {
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &pieceHeight);
    }
    // A zero tile or strip height would never advance the loop, so such a file gets no count.
    if (pieceHeight == 0 || tileWidth == 0) return std::nullopt;
    // Clamping keeps a strip height larger than the picture, such as libtiff's default
    // RowsPerStrip, from stepping past the last row.
    pieceHeight = std::min(pieceHeight, height);
    const tmsize_t pieceBytes = tiled ? TIFFTileSize(tiff.get()) : TIFFStripSize(tiff.get());
    if (pieceBytes <= 0) return std::nullopt;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pieceBytes));

    const std::uint32_t across = tiled ? (width + tileWidth - 1) / tileWidth : 1;
    for (std::uint32_t top = 0; top < height; top += pieceHeight) {
        for (std::uint32_t plane = 0; plane < planes; ++plane) {
            for (std::uint32_t column = 0; column < across; ++column) {
                const tmsize_t got =
                    tiled ? TIFFReadEncodedTile(tiff.get(),
                                                TIFFComputeTile(tiff.get(), column * tileWidth, top, 0,
                                                                static_cast<std::uint16_t>(plane)),
                                                buffer.data(), pieceBytes)
                          : TIFFReadEncodedStrip(tiff.get(),
                                                 TIFFComputeStrip(tiff.get(), top, static_cast<std::uint16_t>(plane)),
                                                 buffer.data(), pieceBytes);
                // A complaint alone (a bad fax code word) leaves rows that were decoded.
                if (got < 0) return top;
            }
        }
    }
    return height;
}

}  // namespace kelvaro
