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
    AtomicFileWrite* file;

    static StreamFile& Of(thandle_t h) { return *static_cast<StreamFile*>(h); }
    static tmsize_t Read(thandle_t h, void* data, tmsize_t size) {
        return static_cast<tmsize_t>(std::fread(data, 1, static_cast<std::size_t>(size), Of(h).file->Stream()));
    }
    static tmsize_t Write(thandle_t h, void* data, tmsize_t size) {
        AtomicFileWrite& f = *Of(h).file;
        const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(size), f.Stream());
        if (written != static_cast<std::size_t>(size)) f.NoteWriteError(errno);
        return static_cast<tmsize_t>(written);
    }
    static toff_t Seek(thandle_t h, toff_t offset, int whence) {
        std::FILE* s = Of(h).file->Stream();
        if (fseeko(s, static_cast<off_t>(offset), whence) != 0) return static_cast<toff_t>(-1);
        return static_cast<toff_t>(ftello(s));
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t h) {
        std::FILE* s = Of(h).file->Stream();
        std::fflush(s);
        struct stat info {};
        return fstat(fileno(s), &info) == 0 ? static_cast<toff_t>(info.st_size) : 0;
    }
};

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
    if (lzw) TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
}

}  // namespace

struct TiffBandWriter::Output {
    StreamFile stream;
    TIFF* tiff = nullptr;

    ~Output() {
        if (tiff) TIFFCleanup(tiff);
    }
};

TiffBandWriter::TiffBandWriter(AtomicFileWrite& file, std::string path, bool sixteenBit, bool lzw)
    : file_(file), path_(std::move(path)), sixteenBit_(sixteenBit), lzw_(lzw), output_(std::make_unique<Output>()) {}

TiffBandWriter::~TiffBandWriter() = default;

// libtiff's reasons are heard around each call, on the thread that makes it: the bands
// are written on any (BandSink.h).
bool TiffBandWriter::Begin(int width, int height, int bandRows, int slots) {
    width_ = width;
    height_ = height;
    bandRows_ = bandRows;
    const std::size_t bandBytes = static_cast<std::size_t>(width) * (sixteenBit_ ? 6 : 3) * bandRows;
    bands_.assign(bandBytes * slots, 0);
    if (lzw_) encoders_.resize(static_cast<std::size_t>(slots));
    output_->stream.file = &file_;
    const TiffMessages heard;
    output_->tiff = TIFFClientOpen(path_.c_str(), "w", &output_->stream, StreamFile::Read, StreamFile::Write,
                                   StreamFile::Seek, StreamFile::Close, StreamFile::Size, NoMap, NoUnmap);
    if (output_->tiff == nullptr) {
        failure_ = "the TIFF could not be started (" + heard.Summary() + ")";
        return false;
    }
    SetImageTags(output_->tiff, width, height, bandRows, sixteenBit_, lzw_);
    return true;
}

ImageBuffer TiffBandWriter::BandTarget(int, int slot, int rows) {
    const int pitch = width_ * (sixteenBit_ ? 6 : 3);
    return {bands_.data() + static_cast<std::size_t>(slot) * pitch * bandRows_, width_, rows, sixteenBit_ ? 6 : 3,
            pitch};
}

bool TiffBandWriter::FinishBand(int, int slot, int rows) {
    const ImageBuffer band = BandTarget(0, slot, rows);
    if (!sixteenBit_) {
        // TIFF keeps red first.
        std::uint8_t* p = band.Bits;
        std::uint8_t* end = p + static_cast<std::size_t>(band.Pitch) * rows;
        for (; p < end; p += 3) std::swap(p[0], p[2]);
    }
    if (!lzw_) return true;
    DifferenceRows(band.Bits, band.Width, rows, static_cast<std::size_t>(band.Pitch), sixteenBit_);
    encoders_[static_cast<std::size_t>(slot)].Encode(band.Bits, static_cast<std::size_t>(band.Pitch) * rows);
    return true;
}

bool TiffBandWriter::WriteBand(int band, int slot, int rows) {
    TIFF* tiff = output_->tiff;
    if (tiff == nullptr) return false;
    const TiffMessages heard;
    tmsize_t written;
    if (lzw_) {
        const LzwStripEncoder& strip = encoders_[static_cast<std::size_t>(slot)];
        const auto size = static_cast<tmsize_t>(strip.Size());
        written = TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(band), const_cast<std::uint8_t*>(strip.Bytes()), size);
        if (written != size) written = -1;
    } else {
        const ImageBuffer b = BandTarget(band, slot, rows);
        const tmsize_t size = static_cast<tmsize_t>(b.Pitch) * rows;
        written = TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(band), b.Bits, size);
        if (written != size) written = -1;
    }
    if (written < 0 && failure_.empty()) failure_ = "a strip could not be written (" + heard.Summary() + ")";
    return written >= 0 && !file_.HasWriteError();
}

Status TiffBandWriter::Finish() {
    const std::string name = "Cannot write " + path_ + ": ";
    TIFF* tiff = output_->tiff;
    if (tiff == nullptr || !failure_.empty())
        return Status::Failure(name + (failure_.empty() ? std::string("the TIFF was never started") : failure_));
    output_->tiff = nullptr;
    const TiffMessages heard;
    // TIFFClose writes the directory; the stream stays open for the commit.
    const bool written = TIFFWriteDirectory(tiff) == 1;
    TIFFCleanup(tiff);
    if (!written) return Status::Failure(name + "the TIFF directory could not be written (" + heard.Summary() + ")");
    return Status::Success();
}

}  // namespace kelvaro
