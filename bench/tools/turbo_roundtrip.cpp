// The lower yardstick for kelvaro-cli's speed on JPGs: libjpeg-turbo alone decoding a photo
// on one thread while encoding its rows on another, as they arrive; nothing in between,
// no file but the two. kelvaro-cli --metadata off does this and the correction.
//
//   turbo_roundtrip INPUT.jpg OUTPUT.jpg QUALITY
#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

// jpeglib.h leans on size_t and FILE being declared before it.
#include <jpeglib.h>

namespace {

// Manager must stay the first member. Fail turns the err pointer it is given back into the whole
// Failure to reach Back.
struct Failure {
    jpeg_error_mgr Manager;
    std::jmp_buf Back;
};

// Fail replaces libjpeg's error_exit. It prints the library's message and then jumps to the
// failing codec's Back, so it never returns.
void Fail(j_common_ptr codec) {
    char text[JMSG_LENGTH_MAX];
    codec->err->format_message(codec, text);
    std::fprintf(stderr, "turbo_roundtrip: %s\n", text);
    std::longjmp(reinterpret_cast<Failure*>(codec->err)->Back, 1);
}

// Rows decoded so far, read by the encoding thread as they come.
struct Arrived {
    std::mutex Mutex;
    std::condition_variable Changed;
    // Rows is the count of rows decoded into pixels from the top. It only grows.
    unsigned Rows = 0;
    bool Failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: turbo_roundtrip INPUT.jpg OUTPUT.jpg QUALITY\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (in == nullptr || out == nullptr) {
        std::fprintf(stderr, "turbo_roundtrip: cannot open the files\n");
        return 1;
    }
    jpeg_decompress_struct decoder{};
    Failure decodeFailure{};
    decoder.err = jpeg_std_error(&decodeFailure.Manager);
    decodeFailure.Manager.error_exit = Fail;
    // Errors raised here, before the encoding thread exists, make main return 1.
    if (setjmp(decodeFailure.Back)) return 1;
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, in);
    jpeg_read_header(&decoder, TRUE);
    // RGB output is set after the header is read and before decompression starts, so every row has
    // width * 3 bytes.
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    const unsigned width = decoder.output_width, height = decoder.output_height;
    const std::size_t pitch = std::size_t{width} * 3;
    // The whole picture is held in one buffer. The decoder fills rows at and past Rows while the
    // encoder reads rows below it, so the mutex guards only the count.
    std::vector<unsigned char> pixels(pitch * height);

    Arrived arrived;
    bool encoded = true;
    std::thread encoding([&] {
        jpeg_compress_struct encoder{};
        Failure encodeFailure{};
        encoder.err = jpeg_std_error(&encodeFailure.Manager);
        encodeFailure.Manager.error_exit = Fail;
        // The encoding thread has its own jump buffer, because a longjmp cannot cross threads.
        if (setjmp(encodeFailure.Back)) {
            encoded = false;
            return;
        }
        jpeg_create_compress(&encoder);
        jpeg_stdio_dest(&encoder, out);
        encoder.image_width = width;
        encoder.image_height = height;
        encoder.input_components = 3;
        encoder.in_color_space = JCS_RGB;
        jpeg_set_defaults(&encoder);
        jpeg_set_quality(&encoder, std::atoi(argv[3]), TRUE);
        jpeg_start_compress(&encoder, TRUE);
        while (encoder.next_scanline < height) {
            unsigned ready;
            {
                std::unique_lock<std::mutex> lock(arrived.Mutex);
                // The thread sleeps until at least one row past next_scanline has arrived, or
                // until decoding has failed.
                arrived.Changed.wait(lock, [&] { return arrived.Rows > encoder.next_scanline || arrived.Failed; });
                if (arrived.Failed) {
                    encoded = false;
                    jpeg_destroy_compress(&encoder);
                    return;
                }
                // The count is copied under the lock and the rows are written after it is
                // released, so decoding goes on meanwhile.
                ready = arrived.Rows;
            }
            while (encoder.next_scanline < ready) {
                JSAMPROW row = pixels.data() + pitch * encoder.next_scanline;
                jpeg_write_scanlines(&encoder, &row, 1);
            }
        }
        jpeg_finish_compress(&encoder);
        jpeg_destroy_compress(&encoder);
    });

    volatile bool decoded = true;  // set after a longjmp
    // The decoder's jump point is re-armed here, so that a failure from now on sets Failed and
    // joins the encoder instead of leaving main while the thread runs.
    if (setjmp(decodeFailure.Back) == 0) {
        while (decoder.output_scanline < height) {
            JSAMPROW rows[16];
            const unsigned first = decoder.output_scanline;
            // Row pointers past the bottom all point to the last row, so a 16-row read never
            // writes outside the buffer. With height 4000 and first 3990, the pointers are rows
            // 3990 to 3999, then 3999 repeated.
            for (unsigned i = 0; i < 16; ++i) rows[i] = pixels.data() + pitch * std::min(first + i, height - 1);
            const unsigned got = jpeg_read_scanlines(&decoder, rows, 16);
            std::lock_guard<std::mutex> lock(arrived.Mutex);
            // jpeg_read_scanlines may return fewer than 16 rows, so the count uses got.
            arrived.Rows = first + got;
            arrived.Changed.notify_one();
        }
        jpeg_finish_decompress(&decoder);
    } else {
        decoded = false;
        std::lock_guard<std::mutex> lock(arrived.Mutex);
        arrived.Failed = true;
        arrived.Changed.notify_one();
    }
    // The join comes before the decoder is destroyed and the files are closed, because the encoder
    // still writes to out.
    encoding.join();
    jpeg_destroy_decompress(&decoder);
    std::fclose(in);
    // The exit code is 0 only when both threads succeeded and the output file closed without
    // error.
    return decoded && encoded && std::fclose(out) == 0 ? 0 : 1;
}
