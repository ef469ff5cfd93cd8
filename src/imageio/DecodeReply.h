#pragma once
// What the decode helper (kelvaro-decode) tells the program through its standard output
// once it has finished. Both sides are built from the same tree, so the reply is a plain
// fixed-size record, small enough for one atomic pipe write. The pixels themselves are
// already in the shared memory the program handed over: `Pitch` bytes per row, the top
// row first, `Height` rows.
//
// The helper is started as:
//   kelvaro-decode MEMORY_LIMIT_BYTES PATH [--rows-as-decoded | --scaled LONG_SIDE]
// with the shared memory file as descriptor 3 and the reply pipe as standard output. The
// memory is sealed against shrinking (PhotoMemory.h): the helper can only grow it.
//
// With --rows-as-decoded, a photo the helper decodes straight into the shared memory
// gets a first reply as soon as its size is known (Arriving set, with the EXIF record):
// the program may then read the rows from the top as the count at
// ArrivedRowsOffset(Pitch * Height) of the shared memory says they are done, while
// the helper goes on; the usual reply follows when it has finished.
//
// With --scaled, a colour JPG is decoded smaller for a first look (JpegDirectDecode.h),
// with FullWidth and FullHeight giving the photo's own size; any other file is refused.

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
    std::uint32_t Arriving = 0;     // 1: the first reply of rows still being decoded
    // 1 with Succeeded 0: the decoder's verdict on the file itself, which another try repeats
    // (not a want of memory or another fault around the decoding).
    std::uint32_t FileJudged = 0;
    std::uint32_t FullWidth = 0;  // --scaled: the size of the photo the picture was scaled from
    std::uint32_t FullHeight = 0;
    char DecodedDepth[48] = {};
    char Message[384] = {};  // the error, or the damage found in a file that still decoded
};

static_assert(sizeof(DecodeReply) <= 512, "the reply must fit one atomic pipe write");

// Follows the reply of a photo that decoded: what its EXIF says about camera and lens.
// Reply and record go out in one write, well below the pipe's atomic size.
struct DecodeExifRecord {
    char Make[64] = {};
    char Model[64] = {};
    char LensModel[128] = {};
    std::uint32_t FocalLengthThousandths = 0;  // millimetres x 1000; 0 when not given
    std::uint32_t FocalLengthIn35mmFormat = 0;
};

// Where the count of finished rows lies in the shared memory of rows still arriving,
// after the pixels; the memory is this plus kArrivedRowsBytes long.
constexpr std::uint64_t ArrivedRowsOffset(std::uint64_t pixelBytes) { return (pixelBytes + 63) & ~std::uint64_t{63}; }
constexpr std::uint64_t kArrivedRowsBytes = 64;

static_assert(sizeof(DecodeReply) + sizeof(DecodeExifRecord) <= 1024, "reply and record go out in one write");

}  // namespace kelvaro
