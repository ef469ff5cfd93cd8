/*
 * Writes a striped RGB TIFF band by band through libtiff into the stream of an AtomicFileWrite.
 * Begin sizes one buffer region per slot and opens libtiff on callbacks over that stream.
 * BandTarget hands out a slot's region. FinishBand swaps 8-bit pixels to red first and, with LZW,
 * differences and compresses the band into that slot's encoder. WriteBand gives the finished bytes
 * to libtiff as a raw strip, and Finish writes the directory without closing the stream. The first
 * error text is kept in Failure and reported by Finish.
 */
#include "imageio/TiffBandWriter.h"

#include <sys/stat.h>
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "imageio/TiffMessages.h"

namespace kelvaro {

namespace {

// The real file, through the stream of the atomic write.
struct StreamFile {
    AtomicFileWrite* File;

    // The handle is the StreamFile passed to TIFFClientOpen; its File is set in Begin before the
    // open.
    static StreamFile& Of(thandle_t h) { return *static_cast<StreamFile*>(h); }
    static tmsize_t Read(thandle_t h, void* data, tmsize_t size) {
        return static_cast<tmsize_t>(std::fread(data, 1, static_cast<std::size_t>(size), Of(h).File->Stream()));
    }
    static tmsize_t Write(thandle_t h, void* data, tmsize_t size) {
        AtomicFileWrite& f = *Of(h).File;
        const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(size), f.Stream());
        // A short write is recorded on the file, so WriteBand can see it through HasWriteError.
        if (written != static_cast<std::size_t>(size)) f.NoteWriteError(errno);
        return static_cast<tmsize_t>(written);
    }
    static toff_t Seek(thandle_t h, toff_t offset, int whence) {
        std::FILE* s = Of(h).File->Stream();
        // libtiff takes -1 as a failed seek; otherwise the new position is reported through
        // ftello.
        if (fseeko(s, static_cast<off_t>(offset), whence) != 0) return static_cast<toff_t>(-1);
        return static_cast<toff_t>(ftello(s));
    }
    // Nothing to close: the stream belongs to the AtomicFileWrite.
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t h) {
        std::FILE* s = Of(h).File->Stream();
        // Flushing first lets fstat count bytes still buffered in the stream; a failed fstat
        // reports size 0.
        std::fflush(s);
        struct stat info {};
        return fstat(fileno(s), &info) == 0 ? static_cast<toff_t>(info.st_size) : 0;
    }
};

// Returning 0 refuses mapping, so libtiff goes through Read instead.
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

void SetImageTags(TIFF* tiff, int width, int rows, int rowsPerStrip, bool sixteenBit, bool lzw) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(rows));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, sixteenBit ? 16 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0f);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    // The predictor tag only declares the differencing; FinishBand does it itself through
    // DifferenceRows, because the strips go in raw.
    if (lzw) TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
}

}  // namespace

struct TiffBandWriter::Output {
    StreamFile Stream;
    TIFF* Tiff = nullptr;

    ~Output() {
        if (Tiff) TIFFCleanup(Tiff);
    }
};

TiffBandWriter::TiffBandWriter(AtomicFileWrite& file, std::string path, bool sixteenBit, bool lzw)
    : File(file), Path(std::move(path)), SixteenBit(sixteenBit), Lzw(lzw), Destination(std::make_unique<Output>()) {}

TiffBandWriter::~TiffBandWriter() = default;

// libtiff's reasons are heard around each call, on the thread that makes it: the bands
// are written on any (BandSink.h).
bool TiffBandWriter::Begin(int width, int height, int bandRows, int slots) {
    Width = width;
    Height = height;
    BandRows = bandRows;
    // Width × 3 channels × 1 or 2 bytes × rows, with no row padding: width 1000 at 16 bits with
    // 64-row bands gives 1000 × 6 × 64 = 384,000 bytes per slot.
    const std::size_t bandBytes = static_cast<std::size_t>(width) * (SixteenBit ? 6 : 3) * bandRows;
    Bands.assign(bandBytes * slots, 0);
    // One encoder per slot, so each slot's compressed strip is kept apart until it is written.
    if (Lzw) Encoders.resize(static_cast<std::size_t>(slots));
    Destination->Stream.File = &File;
    const TiffMessages heard;
    Destination->Tiff = TIFFClientOpen(Path.c_str(), "w", &Destination->Stream, StreamFile::Read, StreamFile::Write,
                                       StreamFile::Seek, StreamFile::Close, StreamFile::Size, NoMap, NoUnmap);
    if (Destination->Tiff == nullptr) {
        Failure = "the TIFF could not be started (" + heard.Summary() + ")";
        return false;
    }
    SetImageTags(Destination->Tiff, width, height, bandRows, SixteenBit, Lzw);
    return true;
}

ImageBuffer TiffBandWriter::BandTarget(int, int slot, int rows) {
    const int pitch = Width * (SixteenBit ? 6 : 3);
    // A slot's region starts at slot × pitch × BandRows; `rows` may be fewer than BandRows for the
    // last band.
    return {Bands.data() + static_cast<std::size_t>(slot) * pitch * BandRows, Width, rows, SixteenBit ? 6 : 3, pitch};
}

bool TiffBandWriter::FinishBand(int, int slot, int rows) {
    const ImageBuffer band = BandTarget(0, slot, rows);
    if (!SixteenBit) {
        // TIFF keeps red first.
        std::uint8_t* p = band.Bits;
        std::uint8_t* end = p + static_cast<std::size_t>(band.Pitch) * rows;
        for (; p < end; p += 3) std::swap(p[0], p[2]);
    }
    if (!Lzw) return true;
    DifferenceRows(band.Bits, band.Width, rows, static_cast<std::size_t>(band.Pitch), SixteenBit);
    // The slot's encoder holds the compressed strip until WriteBand sends it; the band number
    // plays no part here.
    Encoders[static_cast<std::size_t>(slot)].Encode(band.Bits, static_cast<std::size_t>(band.Pitch) * rows);
    return true;
}

bool TiffBandWriter::WriteBand(int band, int slot, int rows) {
    TIFF* tiff = Destination->Tiff;
    if (tiff == nullptr) return false;
    const TiffMessages heard;
    tmsize_t written;
    if (Lzw) {
        const LzwStripEncoder& strip = Encoders[static_cast<std::size_t>(slot)];
        const auto size = static_cast<tmsize_t>(strip.Size());
        // The band number is the strip number, because rows per strip was set to bandRows;
        // const_cast only because libtiff takes a non-const pointer.
        written = TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(band), const_cast<std::uint8_t*>(strip.Bytes()), size);
        if (written != size) written = -1;
    } else {
        const ImageBuffer b = BandTarget(band, slot, rows);
        const tmsize_t size = static_cast<tmsize_t>(b.Pitch) * rows;
        written = TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(band), b.Bits, size);
        if (written != size) written = -1;
    }
    // Only the first failure is kept, so the message names the earliest cause.
    if (written < 0 && Failure.empty()) Failure = "a strip could not be written (" + heard.Summary() + ")";
    // Also false when the stream noted a write error, even if libtiff counted every byte as
    // written.
    return written >= 0 && !File.HasWriteError();
}

Status TiffBandWriter::Finish() {
    const std::string name = "Cannot write " + Path + ": ";
    TIFF* tiff = Destination->Tiff;
    if (tiff == nullptr || !Failure.empty())
        return Status::Failure(name + (Failure.empty() ? std::string("the TIFF was never started") : Failure));
    // Cleared first so that ~Output does not clean up the same TIFF a second time.
    Destination->Tiff = nullptr;
    const TiffMessages heard;
    // TIFFClose writes the directory; the stream stays open for the commit.
    const bool written = TIFFWriteDirectory(tiff) == 1;
    // Frees libtiff's state without calling Close, so the stream stays with the AtomicFileWrite.
    TIFFCleanup(tiff);
    if (!written) return Status::Failure(name + "the TIFF directory could not be written (" + heard.Summary() + ")");
    return Status::Success();
}

}  // namespace kelvaro
