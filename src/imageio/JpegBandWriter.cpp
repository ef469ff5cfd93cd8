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
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX] = {};
    AtomicFileWrite* file = nullptr;
    std::vector<JOCTET> chunk = std::vector<JOCTET>(kOutputChunk);
    bool created = false;
    bool started = false;
    bool broken = false;

    static Encoder& Of(j_common_ptr info) { return *static_cast<Encoder*>(info->client_data); }

    static void ErrorExit(j_common_ptr info) {
        Encoder& self = Of(info);
        (*info->err->format_message)(info, self.message);
        std::longjmp(self.failed, 1);
    }
    static void NoMessage(j_common_ptr) {}

    // A short write is noted on the file, which refuses to commit; the encoder goes on.
    void Emit(std::size_t count) {
        if (count == 0 || file->HasWriteError()) return;
        if (std::fwrite(chunk.data(), 1, count, file->Stream()) != count) file->NoteWriteError(errno);
    }
    static void InitDestination(j_compress_ptr info) {
        Encoder& self = Of(reinterpret_cast<j_common_ptr>(info));
        self.destination.next_output_byte = self.chunk.data();
        self.destination.free_in_buffer = self.chunk.size();
    }
    static boolean EmptyBuffer(j_compress_ptr info) {
        Encoder& self = Of(reinterpret_cast<j_common_ptr>(info));
        self.Emit(self.chunk.size());  // libjpeg asks only when the whole chunk is full
        InitDestination(info);
        return TRUE;
    }
    static void TermDestination(j_compress_ptr info) {
        Encoder& self = Of(reinterpret_cast<j_common_ptr>(info));
        self.Emit(self.chunk.size() - self.destination.free_in_buffer);
    }

    ~Encoder() {
        if (created) jpeg_destroy_compress(&info);
    }
};

namespace {

bool WriteRows(JpegBandWriter::Encoder& e, JSAMPROW* rows, int count) {
    if (setjmp(e.failed)) {
        e.broken = true;
        return false;
    }
    JDIMENSION done = 0;
    while (done < static_cast<JDIMENSION>(count))
        done += jpeg_write_scanlines(&e.info, rows + done, static_cast<JDIMENSION>(count) - done);
    return true;
}

}  // namespace

JpegBandWriter::JpegBandWriter(AtomicFileWrite& file, std::string path, int quality)
    : file_(file), path_(std::move(path)), quality_(quality), encoder_(std::make_unique<Encoder>()) {}

JpegBandWriter::~JpegBandWriter() = default;

bool JpegBandWriter::Begin(int width, int height, int bandRows, int slots) {
    width_ = width;
    bandRows_ = bandRows;
    bands_.assign(static_cast<std::size_t>(width) * 3 * bandRows * slots, 0);
    Encoder& e = *encoder_;
    e.file = &file_;
    e.info.err = jpeg_std_error(&e.errors);
    e.errors.error_exit = Encoder::ErrorExit;
    e.errors.output_message = Encoder::NoMessage;
    if (setjmp(e.failed)) {
        e.broken = true;
        return false;
    }
    jpeg_create_compress(&e.info);
    e.created = true;
    e.info.client_data = &e;
    e.destination.init_destination = Encoder::InitDestination;
    e.destination.empty_output_buffer = Encoder::EmptyBuffer;
    e.destination.term_destination = Encoder::TermDestination;
    e.info.dest = &e.destination;
    e.info.image_width = static_cast<JDIMENSION>(width);
    e.info.image_height = static_cast<JDIMENSION>(height);
    e.info.input_components = 3;
    e.info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&e.info);  // YCbCr, 2x2 luminance sampling, JDCT_ISLOW
    // What FreeImage writes for a fresh bitmap (2835 dots per metre).
    e.info.density_unit = 1;
    e.info.X_density = 72;
    e.info.Y_density = 72;
    jpeg_set_quality(&e.info, quality_, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    e.started = true;
    return true;
}

ImageBuffer JpegBandWriter::BandTarget(int, int slot, int rows) {
    const int pitch = width_ * 3;
    return {bands_.data() + static_cast<std::size_t>(slot) * pitch * bandRows_, width_, rows, 3, pitch};
}

bool JpegBandWriter::WriteBand(int, int slot, int rows) {
    Encoder& e = *encoder_;
    if (e.broken) return false;
    JSAMPROW rowPointers[256];
    const ImageBuffer band = BandTarget(0, slot, rows);
    if (rows > 256) return false;
    for (int r = 0; r < rows; ++r) rowPointers[r] = band.Pixel(0, r);
    return WriteRows(e, rowPointers, rows) && !file_.HasWriteError();
}

Status JpegBandWriter::Finish() {
    Encoder& e = *encoder_;
    const std::string name = "Cannot write " + path_ + ": ";
    if (!e.broken && e.started) {
        if (setjmp(e.failed)) {
            e.broken = true;
        } else {
            jpeg_finish_compress(&e.info);
        }
    }
    if (e.broken) return Status::Failure(name + "the JPG encoder failed (" + e.message + ")");
    if (!e.started) return Status::Failure(name + "the JPG encoder was never started");
    return Status::Success();
}

}  // namespace kelvaro
