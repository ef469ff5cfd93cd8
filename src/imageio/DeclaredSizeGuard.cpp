/*
 * Reads what a photo's header declares and judges it before any pixel is decoded. KindOf picks
 * JPEG, TIFF or another format from the file's first four bytes. FromJpeg and FromTiff turn the
 * parsed headers into a DeclaredPicture with the decoder's working buffers and the fewest coded
 * bytes that could hold the picture, while other formats get the size from FreeImage's header-only
 * load. CheckDeclaredPicture then tests, in order, a refusal, an empty picture, the data held and
 * the memory need. All arithmetic on declared numbers goes through saturating helpers, so a huge
 * declaration reaches the limit instead of wrapping round to a small product.
 */
#include "imageio/DeclaredSizeGuard.h"

#include <sys/stat.h>

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

#include "imageio/Bitmap.h"
#include "imageio/JpegLayout.h"
#include "imageio/RenderableDepth.h"
#include "imageio/TiffLayout.h"

namespace kelvaro {
namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

// Products of declared numbers saturate instead of wrapping round to something small.
std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    // When a * b would exceed kMost it saturates there, e.g. 2^32 x 2^33 gives kMost; a == 0 skips
    // the test so the division never has a zero divisor.
    if (a != 0 && b > kMost / a) return kMost;
    return a * b;
}

std::uint64_t Plus(std::uint64_t a, std::uint64_t b) { return b > kMost - a ? kMost : a + b; }

std::uint64_t Across(std::uint64_t length, std::uint64_t piece) {
    // Pieces of size `piece` needed to cover `length`, rounded up: Across(10, 8) = 1 + 1 = 2. A
    // piece size of 0 gives 0.
    return piece == 0 ? 0 : length / piece + (length % piece != 0);
}

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string Size(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// DecodingMemoryNeed (PhotoDecoder.h), safe from declared numbers that overflow.
std::uint64_t PictureMemoryNeed(const DeclaredPicture& picture) {
    const std::uint64_t pixels = Times(picture.Width, picture.Height);
    const std::uint64_t decoded = Times(pixels, static_cast<std::uint64_t>(picture.DecodedBitsPerPixel)) / 8;
    const std::uint64_t renderable = Times(pixels, static_cast<std::uint64_t>(picture.RenderableBitsPerPixel)) / 8;
    // A conversion to a different depth keeps a converted copy beside the renderable one, so
    // renderable bytes count twice. For 4000 x 3000 decoded at 48 bits and rendered at 24 this
    // gives 72 MB + 36 MB + 36 MB = 144 MB, whereas 24 to 24 gives 72 MB.
    const bool copied = picture.DecodedBitsPerPixel != picture.RenderableBitsPerPixel;
    return Plus(Plus(decoded, renderable), copied ? renderable : 0);
}

// Other formats FreeImage reads: only the size of a header-only load, where the format has one.
std::optional<DeclaredPicture> FromFreeImageHeader(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    // Without a header-only load the size cannot be learned cheaply, so nullopt is returned and
    // the caller skips the check.
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(format)) return std::nullopt;
    const Bitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!header) return std::nullopt;
    DeclaredPicture picture;
    picture.Width = FreeImage_GetWidth(header.Handle());
    picture.Height = FreeImage_GetHeight(header.Handle());
    picture.DecodedBitsPerPixel = header.BitsPerPixel();
    picture.RenderableBitsPerPixel =
        RenderableBitsPerPixel(FreeImage_GetImageType(header.Handle()), header.BitsPerPixel());
    return picture;
}

enum class Kind { Jpeg, Tiff, Other };

Kind KindOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char start[4] = {};
    in.read(reinterpret_cast<char*>(start), 4);
    if (in.gcount() < 4) return Kind::Other;
    if (start[0] == 0xFF && start[1] == 0xD8) return Kind::Jpeg;
    // These are TIFF's two byte orders, each with version 42 (classic TIFF) or 43 (BigTIFF).
    if ((start[0] == 'I' && start[1] == 'I' && (start[2] == 42 || start[2] == 43) && start[3] == 0) ||
        (start[0] == 'M' && start[1] == 'M' && start[2] == 0 && (start[3] == 42 || start[3] == 43)))
        return Kind::Tiff;
    return Kind::Other;
}

DeclaredPicture FromJpeg(const JpegFrame& frame) {
    DeclaredPicture picture;
    picture.Width = frame.Width;
    picture.Height = frame.Height;
    // FreeImage decodes grey to 8 bits and colour, CMYK included, to 24.
    picture.DecodedBitsPerPixel = frame.Components == 1 ? 8 : 24;
    picture.RenderableBitsPerPixel = 24;
    if (frame.Progressive) {
        // Every coefficient (two bytes per sample) of every component is kept until the end.
        picture.WorkingBytes = Times(Times(Times(frame.Width, frame.Height), std::max(frame.Components, 1)), 2);
        picture.WorkingWhat = "its progressive coding";
    }
    // Blocks at the finest sampling are divided by the sampling product. For 6000 x 4000 with 2 x
    // 2 sampling that is 750 x 500 / 4 = 93750 blocks, so at least 11718 bytes with Huffman coding
    // or 183 with arithmetic coding.
    const std::uint64_t blocks = Times(Across(frame.Width, 8), Across(frame.Height, 8)) /
                                 static_cast<std::uint64_t>(frame.MostHorizontalSampling * frame.MostVerticalSampling);
    picture.LeastFileBytes = frame.Arithmetic ? blocks / 512 : blocks / 8;
    picture.DataStart = frame.DataStart;
    return picture;
}

// The most bytes one stored byte can expand into; 0 for a compression without a bound.
std::uint64_t MostExpansion(int compression, std::uint64_t rowBytes) {
    switch (compression) {
    case 1: return 1;
    case 32773: return 64;
    case 8:
    case 32946: return 1032;
    case 6:
    case 7: return 2048;
    case 5: return 2560;
    case 34676:  // SGI LogLuv: runs of at most 129 bytes from 2, into samples of at most 4 bytes from 1
    case 34677: return 256;
    case 2:
    case 3:
    case 4:
    // A fax coding gives at least one bit per row, so one byte can yield up to 8 rows of rowBytes
    // each; a rowBytes of 0 counts as 1.
    case 32771: return Times(8, std::max<std::uint64_t>(rowBytes, 1));
    default: return 0;
    }
}

std::string CompressionName(int compression) {
    switch (compression) {
    case 34925: return "LZMA";
    case 50000: return "ZSTD";
    case 50001: return "WebP";
    case 34887: return "LERC";
    case 34661: return "JBIG";
    default: return "number " + std::to_string(compression);
    }
}

DeclaredPicture FromTiff(const TiffHeader& tiff) {
    DeclaredPicture picture;
    picture.Width = tiff.Width;
    picture.Height = tiff.Height;
    // The clamps let a nonsensical tag still give a positive pixel size, and the recorded bits per
    // pixel are capped at 1024 so they fit an int.
    const int sampleBits = std::clamp(tiff.BitsPerSample, 1, 64);
    const std::uint64_t pixelBits =
        Times(static_cast<std::uint64_t>(sampleBits), std::clamp(tiff.SamplesPerPixel, 1, 65535));
    picture.DecodedBitsPerPixel = static_cast<int>(std::min<std::uint64_t>(pixelBits, 1024));
    picture.RenderableBitsPerPixel = sampleBits <= 8 ? 24 : 48;

    std::uint64_t stored = 0;  // the bytes the stored pixels expand into
    // Rows round up to a whole byte: 1000 pixels of 24 bits give 3000 bytes, and 3 pixels of 1 bit
    // give 1.
    const std::uint64_t rowBytes = Across(Times(tiff.Width, pixelBits), 8);
    if (tiff.Tiled) {
        const std::uint64_t tileBytes = Times(tiff.TileLength, Across(Times(tiff.TileWidth, pixelBits), 8));
        picture.WorkingBytes = tileBytes;
        picture.WorkingWhat = "its tiles of " + Size(tiff.TileWidth, tiff.TileLength) + " pixels";
        // Whole tiles are counted, including the parts past the right and bottom edges, because
        // every tile is stored and decoded whole.
        stored = Times(Times(Across(tiff.Width, tiff.TileWidth), Across(tiff.Height, tiff.TileLength)), tileBytes);
    } else {
        // A RowsPerStrip of 0 is taken as one strip of the whole height, and a larger value is cut
        // to the height.
        const std::uint64_t rows = tiff.RowsPerStrip == 0 ? tiff.Height : std::min(tiff.RowsPerStrip, tiff.Height);
        picture.WorkingBytes = Times(rows, rowBytes);
        picture.WorkingWhat = "its strips of " + std::to_string(rows) + " rows";
        stored = Times(tiff.Height, rowBytes);
    }
    // YCbCr and JPEG-compressed TIFFs are read through a whole-picture raster of 4 bytes a pixel.
    if (tiff.Photometric == 6 || tiff.Compression == 6 || tiff.Compression == 7) {
        picture.WorkingBytes = Plus(picture.WorkingBytes, Times(Times(tiff.Width, tiff.Height), 4));
        picture.WorkingWhat += " and its whole-picture raster";
    }
    const std::uint64_t expansion = MostExpansion(tiff.Compression, rowBytes);
    // For a compression with no bound, LeastFileBytes stays 0 and the Refusal alone decides.
    if (expansion == 0)
        picture.Refusal = "it is stored with " + CompressionName(tiff.Compression) +
                          " compression, whose pixels cannot be bounded before decoding; save it without compression "
                          "or with LZW or Deflate";
    else
        picture.LeastFileBytes = stored / expansion;
    return picture;
}

}  // namespace

std::optional<DeclaredPicture> ReadDeclaredPicture(const std::string& path) {
    // The format is chosen by content, not by file name, so a renamed JPEG is still checked as a
    // JPEG.
    switch (KindOf(path)) {
    case Kind::Jpeg: {
        const std::optional<JpegFrame> frame = ReadJpegFrame(path);
        if (!frame) {
            DeclaredPicture unreadable;
            unreadable.Refusal = "the JPEG decoder could not read it (no frame header where it looks for one)";
            return unreadable;
        }
        return FromJpeg(*frame);
    }
    case Kind::Tiff: {
        const std::optional<TiffHeader> tiff = ReadTiffHeader(path);
        if (!tiff) {
            DeclaredPicture unreadable;
            unreadable.Refusal =
                "the TIFF decoder could not read it (its first directory declares no picture it reads)";
            return unreadable;
        }
        return FromTiff(*tiff);
    }
    case Kind::Other: break;
    }
    return FromFreeImageHeader(path);
}

std::uint64_t DeclaredMemoryNeed(const DeclaredPicture& picture) {
    return Plus(PictureMemoryNeed(picture), picture.WorkingBytes);
}

std::string CheckDeclaredPicture(const DeclaredPicture& picture, std::uint64_t fileBytes,
                                 std::uint64_t memoryLimitBytes) {
    // A refusal from reading wins over every other test.
    if (!picture.Refusal.empty()) return picture.Refusal;
    if (picture.Width == 0 || picture.Height == 0) return "the image declares no pixels";
    const std::string declared = Size(picture.Width, picture.Height) + " pixels";
    // The bytes before the coded data are taken off the file size, held at 0 when DataStart
    // exceeds the file.
    const std::uint64_t dataBytes = fileBytes - std::min(fileBytes, picture.DataStart);
    // A LeastFileBytes of 0, as for formats read through FreeImage, never fails this test.
    if (picture.LeastFileBytes > dataBytes) {
        // The tile size is named only when the working buffer is a tile buffer (a starts-with test
        // on WorkingWhat), since whole tiles are what the bound counted.
        const std::string stored = picture.WorkingWhat.rfind("its tiles", 0) == 0 ? " in " + picture.WorkingWhat : "";
        return "the image declares " + declared + " but the file holds only " + std::to_string(dataBytes) +
               " bytes of picture data, too few for them (even a picture of one flat colour needs " +
               std::to_string(picture.LeastFileBytes) + " bytes" + stored +
               "); it is damaged or made to exhaust memory";
    }
    const std::uint64_t picturePart = PictureMemoryNeed(picture);
    const std::uint64_t need = Plus(picturePart, picture.WorkingBytes);
    if (need <= memoryLimitBytes) return {};
    // The working buffers are named only when they outweigh the picture itself, so the message
    // points at what dominates the need.
    if (picture.WorkingBytes > picturePart) {
        return "the image declares " + declared + " with " + picture.WorkingWhat + ", which would need " +
               Megabytes(need) + " of memory to decode, more than the limit of " + Megabytes(memoryLimitBytes);
    }
    return "the image declares " + declared + ", which would need " + Megabytes(need) +
           " of memory to decode, more than the limit of " + Megabytes(memoryLimitBytes);
}

std::string GuardDeclaredSize(const std::string& path, std::uint64_t memoryLimitBytes) {
    const std::optional<DeclaredPicture> picture = ReadDeclaredPicture(path);
    // When no header could be read ahead, or the file cannot be stat'ed, the guard returns empty
    // and decoding goes on.
    if (!picture) return {};
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return CheckDeclaredPicture(*picture, static_cast<std::uint64_t>(info.st_size), memoryLimitBytes);
}

}  // namespace kelvaro
