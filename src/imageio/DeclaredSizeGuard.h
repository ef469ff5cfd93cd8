#pragma once
// The check a photo passes before a single pixel of it is decoded. Decoders allocate what
// a file's header declares, and a few hundred bytes can declare gigabytes. Two rules:
//
// 1. Memory. Everything the decoder will allocate for the declared picture (the decoded
//    bitmap, its converted copy, the copy handed to the program, and its own working
//    buffers: a TIFF's tile or strip buffer, the whole-picture raster of a YCbCr or JPEG
//    TIFF, a progressive JPEG's coefficients) must fit the memory limit.
//
// 2. Data held. The file must be large enough to hold the picture it declares, by the
//    densest coding its format allows, so a file that cannot hold the picture is refused
//    instead of being decoded into gigabytes of filler. The bounds:
//      JPEG, Huffman coding: every 8 x 8 block of every component costs at least one bit
//        of the first scan, and a component has at least (W / Hmax) x (H / Vmax) / 64
//        blocks, so a whole file has at least W x H / (512 x Hmax x Vmax) bytes.
//      JPEG, arithmetic coding: a block of flat colour can cost far less than a bit, so
//        the bound is looser: one byte per 64 of those blocks.
//      The coded data of a JPEG starts after its first scan header; what comes before
//        (metadata, comments) holds no pixels and does not count.
//      TIFF: the bytes the stored pixels expand into (whole tiles for a tiled file) over
//        the most one stored byte can give: uncompressed 1, PackBits 64 (2 bytes give 128),
//        Deflate 1032, JPEG 2048 (one bit per 8 x 8 block of 8-bit samples gives 512 per
//        component), LZW 2560 (a 12-bit code stands for at most about 3800 bytes), the
//        CCITT fax codings 8 rows per byte (a row costs at least one bit).
//        A compression without such a bound (ZSTD, LZMA, WebP, LERC, JBIG and the rarer
//        ones) is refused: a few hundred bytes of it can expand into gigabytes.
//
// The guard reads a file exactly as its decoder does, so it is never less strict: a JPEG's
// markers as libjpeg scans them (JpegLayout.h), a TIFF's first directory with libtiff's
// rules for tag types and repeated tags (TiffLayout.h). A JPEG or TIFF whose header the
// guard cannot read is refused, as its decoder would find no picture in it either.
//    Real photos are far from these bounds: a 24-megapixel JPEG of one flat colour still
//    needs 12 KB; every photo of the test collection passes with room to spare.
//
// A refusal names the declared size and the reason; it takes no longer than reading the
// file's header.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvaro {

struct DeclaredPicture {
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
    int DecodedBitsPerPixel = 0;
    int RenderableBitsPerPixel = 0;
    std::uint64_t WorkingBytes = 0;    // the decoder's own buffers besides the picture
    std::string WorkingWhat;           // what they are, e.g. "its tiles of 65536 x 65536 pixels"
    std::uint64_t LeastFileBytes = 0;  // the fewest bytes of coded data that can hold the picture; 0: unknown
    std::uint64_t DataStart = 0;       // bytes of the file before its coded data
    std::string Refusal;               // the file cannot be decoded safely whatever its size
};

// What a JPEG or TIFF declares (the format told by the file's first bytes), or why it
// cannot be decoded (Refusal); for another format, the size of FreeImage's header-only load
// where the format has one. nullopt when no header can be read ahead for a format other
// than JPEG and TIFF: the decoder then reports what is wrong, within the decode helper's
// address-space limit.
std::optional<DeclaredPicture> ReadDeclaredPicture(const std::string& path);

// Empty when the picture may be decoded, else the reason for refusing the file.
std::string CheckDeclaredPicture(const DeclaredPicture& picture, std::uint64_t fileBytes,
                                 std::uint64_t memoryLimitBytes);

// Bytes the declared picture takes while it is decoded, converted and handed over
// (DecodingMemoryNeed), plus the decoder's working buffers.
std::uint64_t DeclaredMemoryNeed(const DeclaredPicture& picture);

// Reads and checks: the one call the decoding makes before it decodes.
std::string GuardDeclaredSize(const std::string& path, std::uint64_t memoryLimitBytes);

}  // namespace kelvaro
