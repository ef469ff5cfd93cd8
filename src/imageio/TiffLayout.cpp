#include "imageio/TiffLayout.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace kelvaro {
namespace {

constexpr std::uint16_t kTileWidthTag = 322;
constexpr std::uint64_t kMostEntries = 4096;  // a damaged count must not make us read forever

class TiffReader {
public:
    explicit TiffReader(const std::string& path) : in_(path, std::ios::binary) {}

    bool ReadHeader(bool& bigTiff, std::uint64_t& firstDirectory) {
        std::array<unsigned char, 2> order{};
        if (!Read(order.data(), 2)) return false;
        if (order[0] == 'I' && order[1] == 'I') {
            bigEndian_ = false;
        } else if (order[0] == 'M' && order[1] == 'M') {
            bigEndian_ = true;
        } else {
            return false;
        }
        const std::uint64_t version = Number(2);
        bigTiff = version == 43;
        if (!bigTiff && version != 42) return false;
        if (bigTiff) Number(4);  // offset size and padding
        firstDirectory = Number(bigTiff ? 8 : 4);
        return in_.good();
    }

    bool Seek(std::uint64_t offset) {
        in_.seekg(static_cast<std::streamoff>(offset));
        return in_.good();
    }
    std::uint64_t Number(int bytes) {
        std::array<unsigned char, 8> raw{};
        if (!Read(raw.data(), bytes)) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int index = bigEndian_ ? i : bytes - 1 - i;
            value = (value << 8) | raw[static_cast<std::size_t>(index)];
        }
        return value;
    }
    bool Good() const { return in_.good(); }

private:
    bool Read(unsigned char* target, int bytes) {
        in_.read(reinterpret_cast<char*>(target), bytes);
        return in_.good();
    }

    std::ifstream in_;
    bool bigEndian_ = false;
};

}  // namespace

bool IsTiledTiff(const std::string& path) {
    TiffReader reader(path);
    bool bigTiff = false;
    std::uint64_t directory = 0;
    if (!reader.ReadHeader(bigTiff, directory) || !reader.Seek(directory)) return false;
    const std::uint64_t entries = reader.Number(bigTiff ? 8 : 2);
    const int entrySize = bigTiff ? 20 : 12;
    for (std::uint64_t i = 0; i < entries && i < kMostEntries && reader.Good(); ++i) {
        if (!reader.Seek(directory + (bigTiff ? 8 : 2) + i * entrySize)) return false;
        if (reader.Number(2) == kTileWidthTag) return true;
    }
    return false;
}

}  // namespace kelvaro
