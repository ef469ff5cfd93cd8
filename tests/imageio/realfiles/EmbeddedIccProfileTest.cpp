// The ICC profile read from real photos, checked against ExifTool's reading of the same
// files, and from copies of them made whole, cut short or put together wrongly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RealFilesFixture.h"
#include "TestImages.h"
#include "imageio/EmbeddedIccProfile.h"
#include "imageio/JpegLayout.h"
#include "imageio/MetadataCopy.h"

namespace kelvaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

class EmbeddedIccProfile : public test::RealFilesFixture {};

Bytes AsBytes(const std::vector<char>& chars) { return {chars.begin(), chars.end()}; }
std::vector<char> AsChars(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string ColourSpaceOf(const Bytes& profile) {
    return profile.size() < 20 ? std::string() : std::string(profile.begin() + 16, profile.begin() + 20);
}

// The size an ICC profile's header declares for the whole profile.
std::size_t DeclaredSize(const Bytes& profile) {
    if (profile.size() < 4) return 0;
    return (std::size_t{profile[0]} << 24) | (std::size_t{profile[1]} << 16) | (std::size_t{profile[2]} << 8) |
           profile[3];
}

// An APP2 segment holding chunk `number` of `count` of a profile.
Bytes IccSegment(const Bytes& part, int number, int count) {
    const std::size_t length = 2 + 14 + part.size();
    const char signature[] = "ICC_PROFILE";  // with its closing zero
    Bytes segment(4 + 14 + part.size());
    segment[0] = 0xFF;
    segment[1] = 0xE2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length & 0xFF);
    std::copy(signature, signature + 12, segment.begin() + 4);
    segment[16] = static_cast<std::uint8_t>(number);
    segment[17] = static_cast<std::uint8_t>(count);
    std::copy(part.begin(), part.end(), segment.begin() + 18);
    return segment;
}

// `jpeg` (which carries no profile) with `segments` right after its start marker.
Bytes WithSegments(const Bytes& jpeg, const std::vector<Bytes>& segments) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (const Bytes& segment : segments) out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Every profile ExifTool finds, read in one run: file -> profile.
std::string ExifToolProfiles(const std::string& testdata, const test::ScratchFolder& into) {
    test::RunAndRead(FindExifTool(), {"-q", "-q", "-b", "-ICC_Profile", "-w", into.Path().string() + "/%d%f.%e.icc",
                                      "-r", "-ext", "jpg", "-ext", "jpeg", "-ext", "tif", "-ext", "tiff", testdata});
    return into.Path().string();
}

bool IsJpegOrTiff(const Bytes& start) {
    if (start.size() < 4) return false;
    return (start[0] == 0xFF && start[1] == 0xD8) || (start[0] == 'I' && start[1] == 'I') ||
           (start[0] == 'M' && start[1] == 'M');
}

TEST_F(EmbeddedIccProfile, KnownPhotosGiveTheirProfileOrNone) {
    const struct {
        const char* name;
        std::size_t size;  // 0: none
        const char* space;
    } cases[] = {
        {"debian-python3-skimage/rocket.jpg", 560, "RGB "},                         // Adobe RGB (1998)
        {"debian-opencv-doc/opencv4/html/singlemarkersoriginal.jpg", 548, "RGB "},  // Display P3
        {"debian-opencv-doc/examples/data/board.jpg", 3144, "RGB "},                // sRGB, behind EXIF
        {"debian-opencv-doc/examples/data/ellipses.jpg", 912, "GRAY"},
        {"exiftool/ExifTool.tif", 3144, "RGB "},         // big-endian TIFF
        {"pillow/icc_profile_big.jpg", 399788, "RGB "},  // in seven chunks
        {"debian-opencv-doc/examples/data/leuvenA.jpg", 0, ""},
        {"debian-python3-skimage/chessboard_GRAY_U16B.tif", 0, ""},
        {"debian-opencv-doc/opencv4/html/board.jpg", 0, ""},  // PNG data, whatever its name says
        {"no such file.jpg", 0, ""},
    };
    for (const auto& c : cases) {
        const Bytes profile = ReadEmbeddedIccProfile(File(c.name));
        EXPECT_EQ(profile.size(), c.size) << c.name;
        if (c.size == 0) continue;
        EXPECT_EQ(DeclaredSize(profile), c.size) << c.name;
        EXPECT_EQ(ColourSpaceOf(profile), c.space) << c.name;
    }
}

// Every JPG and TIFF of the test photos, the damaged and hostile ones among them: the same
// bytes as ExifTool reads, and never a crash.
TEST_F(EmbeddedIccProfile, EveryRealFileAgreesWithExifTool) {
    if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    test::ScratchFolder scratch;
    const std::string written = ExifToolProfiles(folder_, scratch);
    int withProfile = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        const Bytes start = AsBytes(test::ReadBytes(path));
        if (!IsJpegOrTiff(start)) continue;
        const std::string exiftoolCopy = written + path + ".icc";
        const Bytes expected = std::filesystem::exists(exiftoolCopy) ? AsBytes(test::ReadBytes(exiftoolCopy)) : Bytes();
        const Bytes profile = ReadEmbeddedIccProfile(path);
        EXPECT_TRUE(profile == expected) << path << ": " << profile.size() << " bytes, ExifTool " << expected.size();
        withProfile += profile.empty() ? 0 : 1;
    }
    EXPECT_GE(withProfile, 10);
}

// A profile in several chunks is joined in their numbered order, whatever the order of the
// segments; one that cannot be made whole is none at all.
TEST_F(EmbeddedIccProfile, ChunksAreJoinedInOrderOrRefused) {
    const Bytes whole = ReadEmbeddedIccProfile(File("debian-python3-skimage/rocket.jpg"));
    ASSERT_EQ(whole.size(), 560u);
    const Bytes first(whole.begin(), whole.begin() + 200);
    const Bytes second(whole.begin() + 200, whole.begin() + 400);
    const Bytes third(whole.begin() + 400, whole.end());
    const Bytes plain = AsBytes(test::ReadBytes(File("debian-opencv-doc/examples/data/leuvenA.jpg")));
    ASSERT_TRUE(ReadEmbeddedIccProfile(File("debian-opencv-doc/examples/data/leuvenA.jpg")).empty());

    const struct {
        const char* what;
        std::vector<Bytes> segments;
        bool whole;
    } cases[] = {
        {"in order", {IccSegment(first, 1, 3), IccSegment(second, 2, 3), IccSegment(third, 3, 3)}, true},
        {"out of order", {IccSegment(third, 3, 3), IccSegment(first, 1, 3), IccSegment(second, 2, 3)}, true},
        {"one missing", {IccSegment(first, 1, 3), IccSegment(third, 3, 3)}, false},
        {"one twice", {IccSegment(first, 1, 2), IccSegment(first, 1, 2), IccSegment(second, 2, 2)}, false},
        {"counts differ", {IccSegment(first, 1, 3), IccSegment(second, 2, 2), IccSegment(third, 3, 3)}, false},
        {"numbered 0", {IccSegment(first, 0, 3), IccSegment(second, 2, 3), IccSegment(third, 3, 3)}, false},
        {"number past the count", {IccSegment(first, 1, 2), IccSegment(second, 3, 2)}, false},
        {"count 0", {IccSegment(whole, 1, 0)}, false},
    };
    test::ScratchFolder folder;
    for (const auto& c : cases) {
        const std::string file = folder.File("made.jpg");
        test::WriteBytes(file, AsChars(WithSegments(plain, c.segments)));
        const Bytes profile = ReadEmbeddedIccProfile(file);
        EXPECT_TRUE(c.whole ? profile == whole : profile.empty()) << c.what << ": " << profile.size() << " bytes";
    }
}

// Cut anywhere, a file gives its whole profile (cut after it) or none (cut inside it or
// before it); a segment whose length runs past the end gives none.
TEST_F(EmbeddedIccProfile, CutShortFilesGiveTheWholeProfileOrNone) {
    test::ScratchFolder folder;
    for (const char* name :
         {"debian-python3-skimage/rocket.jpg", "pillow/icc_profile_big.jpg", "exiftool/ExifTool.tif"}) {
        const std::vector<char> bytes = test::ReadBytes(File(name));
        const Bytes whole = ReadEmbeddedIccProfile(File(name));
        ASSERT_FALSE(whole.empty()) << name;
        // A JPG's profile lies before its picture data, which needs no more cuts than one.
        const std::optional<JpegFrame> frame = ReadJpegFrame(File(name));
        const std::size_t cuts = frame ? frame->DataStart + 1 : bytes.size();
        bool sawWhole = false, sawNone = false;
        for (std::size_t size = 0; size < cuts; size += std::max<std::size_t>(1, cuts / 400)) {
            const std::string file = folder.File("cut");
            test::WriteBytes(file, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
            const Bytes profile = ReadEmbeddedIccProfile(file);
            EXPECT_TRUE(profile.empty() || profile == whole) << name << " cut to " << size << " bytes";
            sawWhole |= profile == whole;
            sawNone |= profile.empty();
        }
        EXPECT_TRUE(sawNone) << name;
        if (frame) {
            EXPECT_TRUE(sawWhole) << name;  // a TIFF's directory is at its end
        }
    }

    const Bytes plain = AsBytes(test::ReadBytes(File("debian-opencv-doc/examples/data/leuvenA.jpg")));
    Bytes segment = IccSegment(Bytes(100, 7), 1, 1);
    segment[2] = 0xFF;  // says 65 KB, the file ends long before
    segment[3] = 0xFF;
    const Bytes bogus = WithSegments(Bytes(plain.begin(), plain.begin() + 2), {segment});
    test::WriteBytes(folder.File("bogus.jpg"), AsChars(bogus));
    EXPECT_TRUE(ReadEmbeddedIccProfile(folder.File("bogus.jpg")).empty());
}

}  // namespace
}  // namespace kelvaro
