#pragma once
// Small fixtures for the image tests: a scratch folder, images with a known pattern, and
// running a program to read what it prints.

#include <cstdint>
#include <filesystem>
#include <sys/types.h>

#include <string>
#include <vector>

#include "imageio/Bitmap.h"

namespace kelvaro::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of everything in the folder, sorted.
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path path_;
};

// Pixel (c, r) of the test pattern, row 0 at the top; every pixel differs from its
// neighbours and the top row is unlike the bottom one.
struct Rgb16 {
    std::uint16_t red, green, blue;
};
Rgb16 PatternPixel(int column, int row);

// 24-bit and 48-bit images of the pattern (8-bit images keep the high bytes).
Bitmap MakePattern24(int width, int height);
Bitmap MakePattern48(int width, int height);

// The pixel at (column, row) of a 24-bit or 48-bit bitmap, row 0 at the top in memory,
// as 16-bit channels (8-bit channels are shifted up).
Rgb16 ReadPixel(const Bitmap& image, int column, int row);

// An 8-bit RGB TIFF of `image` (24-bit) laid out directory first, as scanners and some
// cameras write it, its strips of `rowsPerStrip` rows coded with LZW; cut short, its
// directory still reads.
std::vector<char> DirectoryFirstLzwTiff(const Bitmap& image, int rowsPerStrip = 16);

std::vector<char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<char>& bytes);

// Runs a program directly and returns its standard output (and its standard error too,
// when asked); the exit code goes to *exitCode.
std::string RunAndRead(const std::string& program, const std::vector<std::string>& arguments, int* exitCode = nullptr,
                       bool withErrors = false);

// A write of `target` in another process (`helper`: the interrupted-write helper), with a
// named temporary file, stopped once its bytes are in; its process id, to end it.
pid_t StartWriteInProgress(const std::string& helper, const std::string& target);

// Tag values as ExifTool prints them (-s3), one per tag asked for, "-" for a missing tag.
// Binary tags read "(Binary data N bytes, ...)", so their sizes can be compared.
std::vector<std::string> ExifToolTags(const std::string& file, const std::vector<std::string>& tags);

// Makes every write past `bytes` fail with "File too large", as a full disk would, for as
// long as it lives; programs started meanwhile inherit the limit (and ignore SIGXFSZ).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t savedCurrent_ = 0;
    std::uint64_t savedMost_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

// The folder of real photos, or empty when it is not beside the checkout.
std::string TestDataFolder();

}  // namespace kelvaro::test
