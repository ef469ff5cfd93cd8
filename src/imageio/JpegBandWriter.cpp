/*
 * Drives libjpeg directly to encode a JPG as rendered bands arrive. Begin sizes a band buffer of
 * several slots and starts the compressor; BandTarget hands out a slot's rows to fill, and
 * WriteBand feeds that slot's rows to the encoder. Finish writes the end of the file. Compressed
 * bytes go through a 256 KiB chunk to the AtomicFileWrite's stream. Once any libjpeg call fails,
 * Broken stops all further encoding and Finish reports the kept message.
 */
#include "imageio/JpegBandWriter.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cerrno>
#include <utility>

namespace kelvaro {

namespace {

constexpr std::size_t kOutputChunk = 1 << 18;

}  // namespace

// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the setjmp of the call in progress with the message kept.
struct JpegBandWriter::Encoder {
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    jpeg_destination_mgr Destination{};
    std::jmp_buf Failed;
    char Message[JMSG_LENGTH_MAX] = {};
    AtomicFileWrite* File = nullptr;
    // The output buffer libjpeg fills before each Emit.
    std::vector<JOCTET> Chunk = std::vector<JOCTET>(kOutputChunk);
    bool Created = false;
    bool Started = false;
    bool Broken = false;

    // client_data is set to the Encoder in Begin, so every callback finds its own state.
    static Encoder& Of(j_common_ptr info) { return *static_cast<Encoder*>(info->client_data); }

    static void ErrorExit(j_common_ptr info) {
        Encoder& self = Of(info);
        (*info->err->format_message)(info, self.Message);
        std::longjmp(self.Failed, 1);
    }
    // Warnings and trace output are dropped rather than printed to standard error.
    static void NoMessage(j_common_ptr) {}

    // A short write is noted on the file, which refuses to commit; the encoder goes on.
    void Emit(std::size_t count) {
        // Once a write has failed nothing more is appended, so later chunks never land after a
        // gap.
        if (count == 0 || File->HasWriteError()) return;
        if (std::fwrite(Chunk.data(), 1, count, File->Stream()) != count) File->NoteWriteError(errno);
    }
    static void InitDestination(j_compress_ptr info) {
        Encoder& self = Of(reinterpret_cast<j_common_ptr>(info));
        self.Destination.next_output_byte = self.Chunk.data();
        self.Destination.free_in_buffer = self.Chunk.size();
    }
    static boolean EmptyBuffer(j_compress_ptr info) {
        Encoder& self = Of(reinterpret_cast<j_common_ptr>(info));
        self.Emit(self.Chunk.size());  // libjpeg asks only when the whole chunk is full
        InitDestination(info);
        return TRUE;
    }
    static void TermDestination(j_compress_ptr info) {
        Encoder& self = Of(reinterpret_cast<j_common_ptr>(info));
        // Emits only the filled part of the last chunk: the size less what is still free.
        self.Emit(self.Chunk.size() - self.Destination.free_in_buffer);
    }

    ~Encoder() {
        // Destroyed only when jpeg_create_compress ran, so a writer whose Begin was never called
        // frees nothing it did not create.
        if (Created) jpeg_destroy_compress(&Info);
    }
};

namespace {

bool WriteRows(JpegBandWriter::Encoder& e, JSAMPROW* rows, int count) {
    if (setjmp(e.Failed)) {
        e.Broken = true;
        return false;
    }
    JDIMENSION done = 0;
    // jpeg_write_scanlines may take fewer rows than offered, so the loop repeats until all are in.
    while (done < static_cast<JDIMENSION>(count))
        done += jpeg_write_scanlines(&e.Info, rows + done, static_cast<JDIMENSION>(count) - done);
    return true;
}

}  // namespace

JpegBandWriter::JpegBandWriter(AtomicFileWrite& file, std::string path, int quality)
    : File(file), Path(std::move(path)), Quality(quality), Compressor(std::make_unique<Encoder>()) {}

JpegBandWriter::~JpegBandWriter() = default;

bool JpegBandWriter::Begin(int width, int height, int bandRows, int slots) {
    Width = width;
    BandRows = bandRows;
    // Holds `slots` bands, each bandRows rows of width times 3 bytes: width 6000, 64 rows, 3 slots
    // gives 3,456,000 bytes.
    Bands.assign(static_cast<std::size_t>(width) * 3 * bandRows * slots, 0);
    Encoder& e = *Compressor;
    e.File = &File;
    e.Info.err = jpeg_std_error(&e.Errors);
    e.Errors.error_exit = Encoder::ErrorExit;
    e.Errors.output_message = Encoder::NoMessage;
    // The jump target is set before jpeg_create_compress so a failure there also lands here.
    if (setjmp(e.Failed)) {
        e.Broken = true;
        return false;
    }
    jpeg_create_compress(&e.Info);
    e.Created = true;
    e.Info.client_data = &e;
    e.Destination.init_destination = Encoder::InitDestination;
    e.Destination.empty_output_buffer = Encoder::EmptyBuffer;
    e.Destination.term_destination = Encoder::TermDestination;
    e.Info.dest = &e.Destination;
    e.Info.image_width = static_cast<JDIMENSION>(width);
    e.Info.image_height = static_cast<JDIMENSION>(height);
    e.Info.input_components = 3;
    // The extended BGR colour space takes the blue, green, red rows as they are, with no
    // reordering.
    e.Info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&e.Info);  // YCbCr, 2x2 luminance sampling, JDCT_ISLOW
    // What FreeImage writes for a fresh bitmap (2835 dots per metre).
    e.Info.density_unit = 1;
    e.Info.X_density = 72;
    e.Info.Y_density = 72;
    // TRUE forces baseline, limiting quantisation values to 8 bits at low qualities.
    jpeg_set_quality(&e.Info, Quality, TRUE);
    jpeg_start_compress(&e.Info, TRUE);
    e.Started = true;
    return true;
}

ImageBuffer JpegBandWriter::BandTarget(int, int slot, int rows) {
    const int pitch = Width * 3;
    // The band number is ignored: slot 2 at width 6000 with 64-row bands starts at byte 2 × 18000
    // × 64 = 2,304,000.
    return {Bands.data() + static_cast<std::size_t>(slot) * pitch * BandRows, Width, rows, 3, pitch};
}

bool JpegBandWriter::WriteBand(int, int slot, int rows) {
    Encoder& e = *Compressor;
    // After one failure every later band is refused; libjpeg's state is not used again.
    if (e.Broken) return false;
    JSAMPROW rowPointers[256];
    const ImageBuffer band = BandTarget(0, slot, rows);
    // rowPointers holds at most 256 rows; a larger band is refused rather than overrunning it.
    if (rows > 256) return false;
    for (int r = 0; r < rows; ++r) rowPointers[r] = band.Pixel(0, r);
    return WriteRows(e, rowPointers, rows) && !File.HasWriteError();
}

Status JpegBandWriter::Finish() {
    Encoder& e = *Compressor;
    const std::string name = "Cannot write " + Path + ": ";
    // jpeg_finish_compress runs only on a started, unbroken encoder; it flushes the last chunk
    // through TermDestination.
    if (!e.Broken && e.Started) {
        if (setjmp(e.Failed)) {
            e.Broken = true;
        } else {
            jpeg_finish_compress(&e.Info);
        }
    }
    if (e.Broken) return Status::Failure(name + "the JPG encoder failed (" + e.Message + ")");
    if (!e.Started) return Status::Failure(name + "the JPG encoder was never started");
    // A short write noted on the file is not reported here; the file reports it when finished.
    return Status::Success();
}

}  // namespace kelvaro
