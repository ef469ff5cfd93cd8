#pragma once
// What the decode helper (kelvaro-decode) tells the program through its standard output
// once it has finished. Both sides are built from the same tree, so the reply is a plain
// fixed-size record, small enough for one atomic pipe write. The pixels themselves are
// already in the shared memory the program handed over: `Pitch` bytes per row, the top
// row first, `Height` rows.
//
// The helper is started as:  kelvaro-decode MEMORY_LIMIT_BYTES PATH
// with the shared memory file as descriptor 3 and the reply pipe as standard output.

#include <cstdint>

namespace kelvaro {

constexpr std::uint32_t kDecodeReplyMagic = 0x3144564Bu;  // "KVD1"
constexpr int kDecodeSharedMemoryDescriptor = 3;

struct DecodeReply {
    std::uint32_t Magic = kDecodeReplyMagic;
    std::uint32_t Succeeded = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t BitsPerPixel = 0;  // 24 or 48
    std::uint32_t Pitch = 0;
    std::uint32_t Converted = 0;
    std::uint32_t MissingRows = 0;  // rows at the bottom the decoder never reached
    char DecodedDepth[48] = {};
    char Message[384] = {};  // the error, or the damage found in a file that still decoded
};

static_assert(sizeof(DecodeReply) <= 512, "the reply must fit one atomic pipe write");

}  // namespace kelvaro
