/*
 * Notes how many top rows of the picture were decoded from real data, at the first warning that
 * the coded data ended.
 */
#include "imageio/JpegRowsDelivered.h"

#include <jerror.h>

namespace kelvaro {

namespace {
constexpr int kEndOfImage = 0xD9;
}

void JpegRowsDelivered::Heard(j_decompress_ptr info) {
    if (DataRanOut || info->is_decompressor == FALSE) return;
    const int code = info->err->msg_code;
    const bool dataEnded =
        info->arith_code ? code == JWRN_JPEG_EOF : code == JWRN_HIT_MARKER && info->unread_marker == kEndOfImage;
    if (!dataEnded) return;
    DataRanOut = true;
    if (!HasMultipleScans) {
        RowsDelivered = info->output_scanline;
    } else {
        const auto blockRowHeight = static_cast<std::uint32_t>(info->max_v_samp_factor * DCTSIZE);
        // With max_v_samp_factor 2 a block row is 16 pixels high, so stopping in iMCU row 5 leaves
        // 80 real rows.
        RowsDelivered = info->input_iMCU_row * blockRowHeight;
    }
}

}  // namespace kelvaro
