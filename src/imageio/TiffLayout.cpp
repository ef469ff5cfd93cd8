#include "imageio/TiffLayout.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

namespace kelvaro {
namespace {

enum Tag : std::uint16_t {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kTileWidth = 322,
    kTileLength = 323,
};
// The integer types libtiff accepts for the tags read here; the signed ones only with values
// that are not negative.
enum FieldType : std::uint16_t {
    kByte = 1,
    kShort = 3,
    kLong = 4,
    kSignedByte = 6,
    kSignedShort = 8,
    kSignedLong = 9,
    kIfd = 13,
    kLong8 = 16,
    kSignedLong8 = 17,
    kIfd8 = 18,
};
constexpr std::uint64_t kMostEntries = 65535;  // as many as a classic directory can hold

int SizeOf(std::uint16_t type) {
    switch (type) {
    case kByte:
    case kSignedByte: return 1;
    case kShort:
    case kSignedShort: return 2;
    case kLong:
    case kSignedLong:
    case kIfd: return 4;
    case kLong8:
    case kSignedLong8:
    case kIfd8: return 8;
    default: return 0;
    }
}

bool IsSigned(std::uint16_t type) {
    return type == kSignedByte || type == kSignedShort || type == kSignedLong || type == kSignedLong8;
}

class TiffReader {
public:
    explicit TiffReader(const std::string& path) : In(path, std::ios::binary) {}

    bool ReadHeader(std::uint64_t& firstDirectory) {
        std::array<char, 2> order{};
        In.read(order.data(), 2);
        if (!In.good()) return false;
        if (order[0] == 'I' && order[1] == 'I') {
            BigEndian = false;
        } else if (order[0] == 'M' && order[1] == 'M') {
            BigEndian = true;
        } else {
            return false;
        }
        const std::uint64_t version = Number(2);
        IsBigTiff = version == 43;
        if (!IsBigTiff && version != 42) return false;
        if (IsBigTiff) Number(4);  // offset size and padding
        firstDirectory = Number(OffsetSize());
        return In.good();
    }

    bool BigTiff() const { return IsBigTiff; }
    int OffsetSize() const { return IsBigTiff ? 8 : 4; }
    bool Good() const { return In.good(); }

    bool Seek(std::uint64_t offset) {
        In.seekg(static_cast<std::streamoff>(offset));
        return In.good();
    }

    std::uint64_t Number(int bytes) {
        std::array<unsigned char, 8> raw{};
        In.read(reinterpret_cast<char*>(raw.data()), bytes);
        if (!In.good()) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int index = BigEndian ? i : bytes - 1 - i;
            value = (value << 8) | raw[static_cast<std::size_t>(index)];
        }
        return value;
    }

    // The first value of the entry whose type and count were just read; the value field
    // holds it unless the values do not fit, in which case it holds their offset. nullopt
    // where libtiff fails the tag: no value, a type that is not an integer, or a negative one.
    std::optional<std::uint64_t> FirstValue(std::uint16_t type, std::uint64_t count) {
        const int size = SizeOf(type);
        if (size == 0 || count == 0) return std::nullopt;
        if (count > static_cast<std::uint64_t>(OffsetSize()) / static_cast<std::uint64_t>(size)) {
            if (!Seek(Number(OffsetSize()))) return std::nullopt;
        }
        const std::uint64_t value = Number(size);
        if (!In.good()) return std::nullopt;
        if (IsSigned(type) && (value >> (size * 8 - 1)) != 0) return std::nullopt;
        return value;
    }

private:
    std::ifstream In;
    bool BigEndian = false;
    bool IsBigTiff = false;
};

}  // namespace

std::optional<TiffHeader> ReadTiffHeader(const std::string& path) {
    TiffReader reader(path);
    std::uint64_t directory = 0;
    if (!reader.ReadHeader(directory) || !reader.Seek(directory)) return std::nullopt;
    const int countSize = reader.BigTiff() ? 8 : 2;
    const int entrySize = reader.BigTiff() ? 20 : 12;
    const std::uint64_t entries = reader.Number(countSize);
    if (!reader.Good() || entries == 0 || entries > kMostEntries) return std::nullopt;

    TiffHeader header;
    // libtiff keeps the first of repeated tags and ignores the others.
    std::set<std::uint16_t> seen;
    for (std::uint64_t i = 0; i < entries; ++i) {
        if (!reader.Seek(directory + countSize + i * entrySize)) return std::nullopt;
        const auto tag = static_cast<std::uint16_t>(reader.Number(2));
        const auto type = static_cast<std::uint16_t>(reader.Number(2));
        const std::uint64_t count = reader.Number(reader.OffsetSize());
        if (!reader.Good()) return std::nullopt;
        const bool wanted = tag == kImageWidth || tag == kImageLength || tag == kBitsPerSample ||
                            tag == kSamplesPerPixel || tag == kCompression || tag == kPhotometric ||
                            tag == kRowsPerStrip || tag == kTileWidth || tag == kTileLength;
        if (!wanted || !seen.insert(tag).second) continue;
        // The size and the layout must be read as libtiff reads them, or the directory is not
        // one libtiff opens; the other fields are only the depth, for which a guess is enough.
        const std::optional<std::uint64_t> value = reader.FirstValue(type, count);
        const bool shapesThePicture = tag == kImageWidth || tag == kImageLength || tag == kRowsPerStrip ||
                                      tag == kTileWidth || tag == kTileLength || tag == kCompression;
        if (!value || (count != 1 && shapesThePicture && tag != kRowsPerStrip)) {
            if (shapesThePicture) return std::nullopt;
            continue;
        }
        switch (tag) {
        case kImageWidth: header.Width = *value; break;
        case kImageLength: header.Height = *value; break;
        case kBitsPerSample: header.BitsPerSample = static_cast<int>(std::min<std::uint64_t>(*value, 65535)); break;
        case kSamplesPerPixel: header.SamplesPerPixel = static_cast<int>(std::min<std::uint64_t>(*value, 65535)); break;
        case kCompression: header.Compression = static_cast<int>(std::min<std::uint64_t>(*value, 65535)); break;
        case kPhotometric: header.Photometric = static_cast<int>(std::min<std::uint64_t>(*value, 65535)); break;
        case kRowsPerStrip: header.RowsPerStrip = *value; break;
        case kTileWidth:
            header.Tiled = true;
            header.TileWidth = *value;
            break;
        case kTileLength:
            header.Tiled = true;
            header.TileLength = *value;
            break;
        default: break;
        }
    }
    if (!reader.Good() || header.Width == 0 || header.Height == 0) return std::nullopt;
    return header;
}

bool IsTiledTiff(const std::string& path) {
    const std::optional<TiffHeader> header = ReadTiffHeader(path);
    return header && header->Tiled;
}

}  // namespace kelvaro
