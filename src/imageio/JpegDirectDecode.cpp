#include "imageio/JpegDirectDecode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <FreeImage.h>

#include "imageio/DecodeDamage.h"
#include "imageio/JpegRowsDelivered.h"
#include "imageio/PhotoDecoder.h"
#include "imageio/SharedRows.h"

namespace kelvaro {
namespace {

constexpr int kRowsPerCall = 16;
constexpr int kFailed = 1;
constexpr int kDataEnded = 2;  // jumped out once the coded data ran out (JpegRowsDelivered.h)

struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed;
    std::string warning;
    std::FILE* file = nullptr;
    SharedRows rows;
    const RowsAhead* ahead = nullptr;
    bool told = false;     // `ahead` heard of the rows
    bool started = false;  // the size is known and checked: jpeg_start_decompress was called
    JpegRowsDelivered delivered;

    // Like FreeImage: the first warning is kept, the rest only counted.
    static void EmitMessage(j_common_ptr info, int level) {
        if (level >= 0) return;
        auto* self = static_cast<Decoder*>(info->client_data);
        self->delivered.Heard(reinterpret_cast<j_decompress_ptr>(info));
        if (info->err->num_warnings++ == 0) {
            char text[JMSG_LENGTH_MAX];
            (*info->err->format_message)(info, text);
            self->warning = text;
        }
        // A file of several scans that ran out before its last rows is refused whatever they
        // hold: making them up (for a header that declares a huge picture, minutes) is spared.
        // A single scan is decoded on, so its rows are FreeImage's to the last.
        const JpegRowsDelivered& delivered = self->delivered;
        auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (self->started && delivered.RanOut() && delivered.MultipleScans() &&
            delivered.Rows(decompress->image_height) < decompress->image_height)
            std::longjmp(self->failed, kDataEnded);
    }
    static void ErrorExit(j_common_ptr info) {
        std::longjmp(static_cast<Decoder*>(info->client_data)->failed, kFailed);
    }

    ~Decoder() {
        jpeg_destroy_decompress(&info);
        if (file) std::fclose(file);
    }
};

bool IsColourJpeg(const jpeg_decompress_struct& info) {
    return info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
}

// Everything libjpeg may abandon with a jump; false for a file left to FreeImage.
bool Decode(Decoder& d, int sharedMemory, std::uint64_t memoryLimitBytes, DirectDecode& result) {
    if (const int jumped = setjmp(d.failed); jumped != 0) {
        if (jumped != kDataEnded) return false;
        // A file of several scans runs out while it is read whole, before the rows have their memory.
        if (d.rows.Bits() == nullptr && !d.rows.Open(sharedMemory, result, d.ahead, d.told)) return false;
        d.rows.Arrived(result.Height);  // final as they are: the reply counts the missing ones
        return true;
    }
    jpeg_create_decompress(&d.info);
    jpeg_stdio_src(&d.info, d.file);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK || !IsColourJpeg(d.info)) return false;
    d.delivered.Begin(&d.info);
    const std::uint64_t width = d.info.image_width, height = d.info.image_height;
    // Over the limit FreeImage's path refuses the file with the size it declares.
    if (width == 0 || height == 0 || DecodingMemoryNeed(width, height, 24, 24) > memoryLimitBytes) return false;
    d.info.out_color_space = JCS_EXT_BGR;
    d.info.dct_method = JDCT_ISLOW;
    d.info.do_fancy_upsampling = TRUE;
    const std::uint64_t pitch = (width * 3 + 3) & ~std::uint64_t{3};  // FreeImage's row alignment
    result.Width = static_cast<std::uint32_t>(width);
    result.Height = static_cast<std::uint32_t>(height);
    result.Pitch = static_cast<std::uint32_t>(pitch);
    d.started = true;
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != 3 || d.info.output_width != width || d.info.output_height != height) return false;
    if (!d.rows.Open(sharedMemory, result, d.ahead, d.told)) return false;

    JSAMPLE* const bits = d.rows.Bits();
    JSAMPROW rows[kRowsPerCall];
    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsPerCall, d.info.output_height - first);
        for (JDIMENSION r = 0; r < count; ++r) rows[r] = bits + (first + r) * pitch;
        jpeg_read_scanlines(&d.info, rows, count);
        d.rows.Arrived(d.info.output_scanline);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

DirectDecode DecodeJpegInto(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes) {
    return DecodeJpegRowsAhead(path, sharedMemory, memoryLimitBytes, {});
}

DirectDecode DecodeJpegRowsAhead(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                                 const RowsAhead& ahead) {
    DirectDecode result;
    Decoder d;
    if (ahead) d.ahead = &ahead;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = Decoder::ErrorExit;
    d.errors.emit_message = Decoder::EmitMessage;
    d.info.client_data = &d;
    d.file = std::fopen(path.c_str(), "rb");
    if (d.file == nullptr) return result;
    unsigned char start[3] = {};
    if (std::fread(start, 1, 3, d.file) != 3 || start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF) return result;
    std::rewind(d.file);
    result.Decoded = Decode(d, sharedMemory, memoryLimitBytes, result);
    result.Told = d.told;
    if (!result.Decoded) return result;
    result.Warning = d.warning.empty() ? std::string() : PixelDamage({d.warning});
    result.MissingRows = result.Height - std::min(result.Height, d.delivered.Rows(result.Height));
    if (result.MissingRows > 0 && result.Warning.empty()) result.Warning = d.warning;
    return result;
}

}  // namespace kelvaro
