#include <gtest/gtest.h>

#include "imageio/TiffName.h"

namespace kelvaro {
namespace {

TEST(IsTiffName, LooksForTifNearTheEndOfTheName) {
    const struct {
        const char* name;
        bool tiff;
    } cases[] = {
        {"a.tif", true},
        {"a.TIFF", true},
        {"/photos/IMG_0001.Tif", true},
        {"/photos/a.jpg", false},
        {"/photos/a.jpeg", false},
        {"tif", false},
        {"", false},
        {"a.tif.jpg", false},         // ".TIF" starts too far from the end
        {"a.tifxy", true},            // the test looks at the position, not at what follows
        {"/x.tif/photo.tif", false},  // only the first occurrence counts
        {"/fotos/été.tif", true},     // characters, not bytes
        {"/fotos/a.tif\xC3\xA9\xC3\xA9", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTiffName(c.name), c.tiff) << c.name;
}

}  // namespace
}  // namespace kelvaro
