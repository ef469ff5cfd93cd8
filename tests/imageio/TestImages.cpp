/*
 * Builds the fixtures the imageio tests share: deterministic pattern images, hand-assembled TIFF
 * bytes, and temporary folders that delete themselves. Child programs are run over a pipe that is
 * read until every write end is closed, and only then is the child reaped. FileSizeLimit lowers
 * the file size limit for one scope and ignores SIGXFSZ while it holds, then puts both back.
 */
#include "TestImages.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "imageio/ChildProcess.h"
#include "imageio/LzwStripEncoder.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro::test {

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern is held in a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro-imageio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, even if the folder is already
    // gone.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Sorted so tests can compare the listing with a fixed vector; the directory iterator never
    // yields . or ..
    std::sort(names.begin(), names.end());
    return names;
}

Rgb16 PatternPixel(int column, int row) {
    // Each channel is masked to 16 bits, and the 24-bit images keep only its high byte; at column
    // 0, row 0 this gives red 0, green 17 and blue 40000.
    return Rgb16{static_cast<std::uint16_t>((column * 4099 + row * 61) & 0xFFFF),
                 static_cast<std::uint16_t>((row * 3001 + 17) & 0xFFFF),
                 static_cast<std::uint16_t>(((column + row) * 1031 + 40000) & 0xFFFF)};
}

Bitmap MakePattern24(int width, int height) {
    Bitmap image(FreeImage_Allocate(width, height, 24));
    const ImageBuffer pixels = image.Pixels();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Rgb16 value = PatternPixel(column, row);
            std::uint8_t* pixel = pixels.Bits + row * pixels.Pitch + column * 3;
            // Written blue, green, red, the order ReadPixel and DirectoryFirstLzwTiff expect for
            // three-byte pixels.
            pixel[0] = static_cast<std::uint8_t>(value.blue >> 8);
            pixel[1] = static_cast<std::uint8_t>(value.green >> 8);
            pixel[2] = static_cast<std::uint8_t>(value.red >> 8);
        }
    }
    return image;
}

Bitmap MakePattern48(int width, int height) {
    Bitmap image(FreeImage_AllocateT(FIT_RGB16, width, height));
    const ImageBuffer pixels = image.Pixels();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Rgb16 value = PatternPixel(column, row);
            auto* pixel = reinterpret_cast<std::uint16_t*>(pixels.Bits + row * pixels.Pitch + column * 6);
            pixel[0] = value.red;
            pixel[1] = value.green;
            pixel[2] = value.blue;
        }
    }
    return image;
}

Rgb16 ReadPixel(const Bitmap& image, int column, int row) {
    const ImageBuffer pixels = image.Pixels();
    const std::uint8_t* pixel = pixels.Bits + row * pixels.Pitch + column * pixels.BytesPerPixel;
    // Six bytes per pixel are read as 16-bit red, green, blue words; any other size is read as
    // three bytes, blue first, each shifted into the high byte so both depths compare in 16-bit
    // terms.
    if (pixels.BytesPerPixel == 6) {
        const auto* words = reinterpret_cast<const std::uint16_t*>(pixel);
        return Rgb16{words[0], words[1], words[2]};
    }
    return Rgb16{static_cast<std::uint16_t>(pixel[2] << 8), static_cast<std::uint16_t>(pixel[1] << 8),
                 static_cast<std::uint16_t>(pixel[0] << 8)};
}

std::vector<char> DirectoryFirstLzwTiff(const Bitmap& image, int rowsPerStrip) {
    const int width = image.Width(), height = image.Height();
    // The strip count rounds up: 1203 rows at 7 per strip give 172 strips, and the last holds the
    // 6 leftover rows.
    const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    std::vector<std::vector<std::uint8_t>> coded;
    for (int s = 0; s < strips; ++s) {
        std::vector<std::uint8_t> rows;
        for (int y = s * rowsPerStrip; y < std::min(height, (s + 1) * rowsPerStrip); ++y) {
            // FreeImage stores the bottom row first, so row y of the picture is scanline height -
            // 1 - y; each pixel is reordered from blue first to red, green, blue.
            const BYTE* row = FreeImage_GetScanLine(image.Handle(), height - 1 - y);
            for (int x = 0; x < width; ++x) rows.insert(rows.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
        }
        LzwStripEncoder encoder;
        encoder.Encode(rows.data(), rows.size());
        coded.emplace_back(encoder.Bytes(), encoder.Bytes() + encoder.Size());
    }
    // The header points at offset 8, so the directory follows straight after it, before any pixel
    // data.
    std::vector<char> bytes = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    constexpr int kEntries = 9;
    // After the directory come the strip offsets, the strip byte counts, three 2-byte values and
    // then the strips; with two strips, offsetsAt is 122, countsAt 130, bitsAt 138 and dataAt 144.
    const std::uint32_t offsetsAt = 8 + 2 + kEntries * 12 + 4, countsAt = offsetsAt + 4 * strips;
    const std::uint32_t bitsAt = countsAt + 4 * strips, dataAt = bitsAt + 6;
    put(kEntries, 2);
    const std::uint32_t entries[kEntries][4] = {{256, 4, 1, static_cast<std::uint32_t>(width)},
                                                {257, 4, 1, static_cast<std::uint32_t>(height)},
                                                {258, 3, 3, bitsAt},
                                                {259, 3, 1, 5},
                                                {262, 3, 1, 2},
                                                {273, 4, static_cast<std::uint32_t>(strips), offsetsAt},
                                                {277, 3, 1, 3},
                                                {278, 4, 1, static_cast<std::uint32_t>(rowsPerStrip)},
                                                {279, 4, static_cast<std::uint32_t>(strips), countsAt}};
    // Each directory entry takes 2 + 2 + 4 + 4 = 12 bytes, which is where kEntries * 12 comes
    // from; put writes the low byte first.
    for (const auto& e : entries) put(e[0], 2), put(e[1], 2), put(e[2], 4), put(e[3], 4);
    put(0, 4);
    std::uint32_t at = dataAt;
    // Offsets accumulate from dataAt in the same order the strips are appended at the end.
    for (const auto& strip : coded) put(at, 4), at += static_cast<std::uint32_t>(strip.size());
    for (const auto& strip : coded) put(static_cast<std::uint32_t>(strip.size()), 4);
    put(8, 2), put(8, 2), put(8, 2);
    for (const auto& strip : coded) bytes.insert(bytes.end(), strip.begin(), strip.end());
    return bytes;
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RunAndRead(const std::string& program, const std::vector<std::string>& arguments, int* exitCode,
                       bool withErrors) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    ChildDescriptors descriptors;
    descriptors.Output = ends[1];
    if (withErrors) descriptors.Error = ends[1];
    std::string error;
    const pid_t child = StartProcess(program, arguments, descriptors, error);
    // The parent's copy of the write end must be closed before reading, or the loop below would
    // never see end of file.
    close(ends[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    // A failed start is reported only after the pipe is drained; with no child holding the write
    // end, the read ends at once.
    if (child < 0) throw std::runtime_error(error);
    const ExitStatus status = WaitForExit(child);
    // -1 marks a child that did not exit normally, such as one ended by a signal.
    if (exitCode != nullptr) *exitCode = status.Exited ? status.Code : -1;
    return output;
}

std::vector<std::string> ExifToolTags(const std::string& file, const std::vector<std::string>& tags) {
    std::vector<std::string> arguments = {"-s3", "-f"};
    for (const std::string& tag : tags) arguments.push_back("-" + tag);
    arguments.push_back(std::filesystem::absolute(file).string());
    const std::string output = RunAndRead(FindExifTool(), arguments);
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        values.push_back(output.substr(start, end - start));
    }
    // Resizing leaves exactly one entry per tag, padding with empty strings when fewer lines came
    // back; text after the last newline is dropped.
    values.resize(tags.size());
    return values;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    savedCurrent_ = saved.rlim_cur;
    savedMost_ = saved.rlim_max;
    // SIGXFSZ is ignored while the limit holds, so a write past the limit fails with an error the
    // saver can report instead of ending the test process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft
    // limit back.
    const rlimit limit{static_cast<rlim_t>(bytes), saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit saved{static_cast<rlim_t>(savedCurrent_), static_cast<rlim_t>(savedMost_)};
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler_);
}

std::string TestDataFolder() {
#ifdef KELVARO_TESTDATA_DIR
    const std::filesystem::path folder(KELVARO_TESTDATA_DIR);
    std::error_code failure;
    // Returns the canonical folder with a trailing slash, or an empty string when the macro is
    // unset or names no folder.
    if (std::filesystem::is_directory(folder, failure)) return std::filesystem::canonical(folder).string() + "/";
#endif
    return {};
}

pid_t StartWriteInProgress(const std::string& helper, const std::string& target) {
    int ends[2];
    // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning
    // void; after a failure the returned pid may not be positive.
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ChildDescriptors descriptors;
    descriptors.Output = ends[1];
    std::string error;
    const pid_t writer = StartProcess(helper, {target, "named"}, descriptors, error);
    close(ends[1]);
    EXPECT_GT(writer, 0) << error;
    char ready[6] = {};
    // Blocks until the helper writes its six ready bytes; the tests expect its named temporary
    // file to exist by then.
    EXPECT_EQ(read(ends[0], ready, sizeof ready), 6);
    close(ends[0]);
    return writer;
}

}  // namespace kelvaro::test
