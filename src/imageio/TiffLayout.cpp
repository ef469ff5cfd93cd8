#include "imageio/TiffLayout.h"

#include <array>
#include <fstream>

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
enum FieldType : std::uint16_t { kShort = 3, kLong = 4, kLong8 = 16 };
constexpr std::uint64_t kMostEntries = 4096;  // a damaged count must not make us read forever

class TiffReader {
public:
    explicit TiffReader(const std::string& path) : in_(path, std::ios::binary) {}

    bool ReadHeader(std::uint64_t& firstDirectory) {
        std::array<char, 2> order{};
        in_.read(order.data(), 2);
        if (!in_.good()) return false;
        if (order[0] == 'I' && order[1] == 'I') {
            bigEndian_ = false;
        } else if (order[0] == 'M' && order[1] == 'M') {
            bigEndian_ = true;
        } else {
            return false;
        }
        const std::uint64_t version = Number(2);
        bigTiff_ = version == 43;
        if (!bigTiff_ && version != 42) return false;
        if (bigTiff_) Number(4);  // offset size and padding
        firstDirectory = Number(OffsetSize());
        return in_.good();
    }

    bool BigTiff() const { return bigTiff_; }
    int OffsetSize() const { return bigTiff_ ? 8 : 4; }
    bool Good() const { return in_.good(); }

    bool Seek(std::uint64_t offset) {
        in_.seekg(static_cast<std::streamoff>(offset));
        return in_.good();
    }

    std::uint64_t Number(int bytes) {
        std::array<unsigned char, 8> raw{};
        in_.read(reinterpret_cast<char*>(raw.data()), bytes);
        if (!in_.good()) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int index = bigEndian_ ? i : bytes - 1 - i;
            value = (value << 8) | raw[static_cast<std::size_t>(index)];
        }
        return value;
    }

    // The first value of the entry whose type and count were just read; the value field
    // holds it unless the values do not fit, in which case it holds their offset.
    std::uint64_t FirstValue(std::uint16_t type, std::uint64_t count) {
        const int size = type == kShort ? 2 : type == kLong ? 4 : type == kLong8 ? 8 : 0;
        if (size == 0) return 0;
        if (count * static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(OffsetSize())) {
            if (!Seek(Number(OffsetSize()))) return 0;
        }
        return Number(size);
    }

private:
    std::ifstream in_;
    bool bigEndian_ = false;
    bool bigTiff_ = false;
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
    for (std::uint64_t i = 0; i < entries; ++i) {
        if (!reader.Seek(directory + countSize + i * entrySize)) return std::nullopt;
        const auto tag = static_cast<std::uint16_t>(reader.Number(2));
        const auto type = static_cast<std::uint16_t>(reader.Number(2));
        const std::uint64_t count = reader.Number(reader.OffsetSize());
        if (!reader.Good()) return std::nullopt;
        switch (tag) {
        case kImageWidth: header.Width = reader.FirstValue(type, count); break;
        case kImageLength: header.Height = reader.FirstValue(type, count); break;
        case kBitsPerSample: header.BitsPerSample = static_cast<int>(reader.FirstValue(type, count)); break;
        case kSamplesPerPixel: header.SamplesPerPixel = static_cast<int>(reader.FirstValue(type, count)); break;
        case kCompression: header.Compression = static_cast<int>(reader.FirstValue(type, count)); break;
        case kPhotometric: header.Photometric = static_cast<int>(reader.FirstValue(type, count)); break;
        case kRowsPerStrip: header.RowsPerStrip = reader.FirstValue(type, count); break;
        case kTileWidth:
            header.Tiled = true;
            header.TileWidth = reader.FirstValue(type, count);
            break;
        case kTileLength: header.TileLength = reader.FirstValue(type, count); break;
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
