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
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Failed;
    std::string Warning;
    std::FILE* File = nullptr;
    SharedRows Rows;
    const RowsAhead* Ahead = nullptr;
    std::uint32_t LongSide = 0;  // a scaled decode: at least this long; 0: full size
    bool Told = false;           // `ahead` heard of the rows
    bool Started = false;        // the size is known and checked: jpeg_start_decompress was called
    JpegRowsDelivered Delivered;

    // Like FreeImage: the first warning is kept, the rest only counted.
    static void EmitMessage(j_common_ptr info, int level) {
        if (level >= 0) return;
        auto* self = static_cast<Decoder*>(info->client_data);
        self->Delivered.Heard(reinterpret_cast<j_decompress_ptr>(info));
        if (info->err->num_warnings++ == 0) {
            char text[JMSG_LENGTH_MAX];
            (*info->err->format_message)(info, text);
            self->Warning = text;
        }
        // A file of several scans that ran out before its last rows is refused whatever they
        // hold: making them up (for a header that declares a huge picture, minutes) is spared.
        // A single scan is decoded on, so its rows are FreeImage's to the last.
        const JpegRowsDelivered& delivered = self->Delivered;
        auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (self->Started && delivered.RanOut() && delivered.MultipleScans() &&
            delivered.Rows(decompress->image_height) < decompress->image_height)
            std::longjmp(self->Failed, kDataEnded);
    }
    static void ErrorExit(j_common_ptr info) {
        std::longjmp(static_cast<Decoder*>(info->client_data)->Failed, kFailed);
    }

    ~Decoder() {
        jpeg_destroy_decompress(&Info);
        if (File) std::fclose(File);
    }
};

// The largest of 8, 4 and 2 that leaves the longer side at least `longSide` long; 1
// for the full size. libjpeg rounds a scaled side up.
unsigned ScaleDenominator(std::uint64_t width, std::uint64_t height, std::uint32_t longSide) {
    if (longSide == 0) return 1;
    const std::uint64_t longer = std::max(width, height);
    for (const unsigned denominator : {8u, 4u, 2u})
        if ((longer + denominator - 1) / denominator >= longSide) return denominator;
    return 1;
}

bool IsColourJpeg(const jpeg_decompress_struct& info) {
    return info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
}

// Everything libjpeg may abandon with a jump; false for a file left to FreeImage.
bool Decode(Decoder& d, int sharedMemory, std::uint64_t memoryLimitBytes, DirectDecode& result) {
    if (const int jumped = setjmp(d.Failed); jumped != 0) {
        if (jumped != kDataEnded) return false;
        // A file of several scans runs out while it is read whole, before the rows have their memory.
        if (!d.Rows.IsOpen() && !d.Rows.Open(sharedMemory, result, kRowsPerCall, d.Ahead, d.Told)) return false;
        d.Rows.Arrived(result.Height);  // final as they are: the reply counts the missing ones
        return true;
    }
    jpeg_create_decompress(&d.Info);
    jpeg_stdio_src(&d.Info, d.File);
    if (jpeg_read_header(&d.Info, TRUE) != JPEG_HEADER_OK || !IsColourJpeg(d.Info)) return false;
    d.Delivered.Begin(&d.Info);
    const std::uint64_t width = d.Info.image_width, height = d.Info.image_height;
    // Over the limit FreeImage's path refuses the file with the size it declares.
    if (width == 0 || height == 0 || DecodingMemoryNeed(width, height, 24, 24) > memoryLimitBytes) return false;
    d.Info.out_color_space = JCS_EXT_BGR;
    d.Info.dct_method = JDCT_ISLOW;
    d.Info.do_fancy_upsampling = TRUE;
    d.Info.scale_num = 1;
    d.Info.scale_denom = ScaleDenominator(width, height, d.LongSide);
    jpeg_calc_output_dimensions(&d.Info);
    const std::uint64_t outWidth = d.Info.output_width, outHeight = d.Info.output_height;
    const std::uint64_t pitch = (outWidth * 3 + 3) & ~std::uint64_t{3};  // FreeImage's row alignment
    result.Width = static_cast<std::uint32_t>(outWidth);
    result.Height = static_cast<std::uint32_t>(outHeight);
    result.Pitch = static_cast<std::uint32_t>(pitch);
    result.FullWidth = static_cast<std::uint32_t>(width);
    result.FullHeight = static_cast<std::uint32_t>(height);
    d.Started = true;
    jpeg_start_decompress(&d.Info);
    if (d.Info.output_components != 3 || d.Info.output_width != outWidth || d.Info.output_height != outHeight)
        return false;
    if (!d.Rows.Open(sharedMemory, result, kRowsPerCall, d.Ahead, d.Told)) return false;

    JSAMPLE* const block = d.Rows.BlockBits();
    JSAMPROW rows[kRowsPerCall];
    for (JDIMENSION r = 0; r < kRowsPerCall; ++r) rows[r] = block + r * pitch;
    while (d.Info.output_scanline < d.Info.output_height) {
        const JDIMENSION first = d.Info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsPerCall, d.Info.output_height - first);
        // libjpeg gives a row group per call, one or two rows: the block is filled first.
        for (JDIMENSION got = 0; got < count;) {
            const JDIMENSION more = jpeg_read_scanlines(&d.Info, rows + got, count - got);
            if (more == 0) break;
            got += more;
        }
        const JDIMENSION done = d.Info.output_scanline;
        if (done == first || !d.Rows.Store(first, done - first)) return false;
        d.Rows.Arrived(done);
    }
    jpeg_finish_decompress(&d.Info);
    return true;
}

}  // namespace

DirectDecode DecodeJpegInto(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes) {
    return DecodeJpegRowsAhead(path, sharedMemory, memoryLimitBytes, {});
}

namespace {

DirectDecode DecodeJpeg(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                        const RowsAhead* ahead, std::uint32_t longSide) {
    DirectDecode result;
    Decoder d;
    d.Ahead = ahead;
    d.LongSide = longSide;
    d.Info.err = jpeg_std_error(&d.Errors);
    d.Errors.error_exit = Decoder::ErrorExit;
    d.Errors.emit_message = Decoder::EmitMessage;
    d.Info.client_data = &d;
    d.File = std::fopen(path.c_str(), "rb");
    if (d.File == nullptr) return result;
    unsigned char start[3] = {};
    if (std::fread(start, 1, 3, d.File) != 3 || start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF) return result;
    std::rewind(d.File);
    result.Decoded = Decode(d, sharedMemory, memoryLimitBytes, result);
    result.Told = d.Told;
    if (!result.Decoded) return result;
    result.Warning = d.Warning.empty() ? std::string() : PixelDamage({d.Warning});
    result.MissingRows = result.Height - std::min(result.Height, d.Delivered.Rows(result.Height));
    if (result.MissingRows > 0 && result.Warning.empty()) result.Warning = d.Warning;
    return result;
}

}  // namespace

DirectDecode DecodeJpegRowsAhead(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                                 const RowsAhead& ahead) {
    return DecodeJpeg(path, sharedMemory, memoryLimitBytes, ahead ? &ahead : nullptr, 0);
}

DirectDecode DecodeJpegScaled(const std::string& path, int sharedMemory, std::uint64_t memoryLimitBytes,
                              std::uint32_t longSide) {
    return DecodeJpeg(path, sharedMemory, memoryLimitBytes, nullptr, longSide);
}

}  // namespace kelvaro
