// The output plan as the windows use it: one save, or a batch whose photos are listed.

#include <gtest/gtest.h>

#include <filesystem>

#include "TestImages.h"
#include "processing/FullSizeSave.h"
#include "processing/OutputPlan.h"

namespace kelvaro {
namespace {

// "Rescale to original dimensions" keeps the result's proportions: one side meets the
// photo's, the other fits inside it.
TEST(SizeFittingInside, OneSideMeetsTheBoundTheProportionsStay) {
    const struct {
        int width, height, boundWidth, boundHeight;
        int expectWidth, expectHeight;
    } cases[] = {
        {2800, 1000, 2144, 1424, 2144, 766},   // a wide crop of a 3:2 photo
        {2268, 1632, 2272, 1704, 2272, 1635},  // the circular photo's crop: only slightly wider
        {1000, 2800, 2144, 1424, 509, 1424},   // a tall crop
        {300, 200, 600, 400, 600, 400},        // the same proportions grow to the bound
        {600, 400, 600, 400, 600, 400},       {1, 60000, 4000, 3000, 1, 3000},  // a sliver keeps a pixel
        {60000, 1, 4000, 3000, 4000, 1},
    };
    for (const auto& c : cases) {
        const PixelSize fitted = SizeFittingInside(c.width, c.height, c.boundWidth, c.boundHeight);
        EXPECT_EQ(fitted.Width, c.expectWidth) << c.width << " x " << c.height;
        EXPECT_EQ(fitted.Height, c.expectHeight) << c.width << " x " << c.height;
    }
}

TEST(PlanOutputs, RefusesEveryWriteOntoAPhotoOfTheRunWhateverItsSpelling) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "out");
    for (const char* name : {"a.jpg", "b.jpg", "out/b.jpg"}) test::WriteBytes(folder.File(name), {'x'});
    const std::string a = folder.File("a.jpg");
    const std::string b = folder.File("b.jpg");
    struct Case {
        const char* name;
        std::vector<PlannedWrite> wanted;
        std::vector<std::string> otherInputs;
        std::size_t writes;
        const char* refusal;  // in the first refusal
    };
    const Case cases[] = {
        {"single save onto its photo spelt otherwise", {{a, folder.File("out/../a.jpg")}}, {}, 0, "the photo itself"},
        {"single save elsewhere", {{a, folder.File("out/a.jpg")}}, {}, 1, ""},
        {"batch output that another photo of the run reads",
         {{a, folder.File("out/b.jpg")}},
         {folder.File("out/b.jpg")},
         0,
         "a photo of this run"},
        {"two photos, one output",
         {{a, folder.File("out/x.jpg")}, {b, folder.File("out/./x.jpg")}},
         {},
         1,
         "same name as"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputPlan plan = PlanOutputs(c.wanted, c.otherInputs);
        EXPECT_EQ(plan.Writes.size(), c.writes);
        EXPECT_EQ(plan.Refusals.size(), c.wanted.size() - c.writes);
        if (!plan.Refusals.empty()) {
            EXPECT_NE(plan.Refusals[0].find(c.refusal), std::string::npos) << plan.Refusals[0];
        }
    }
}

}  // namespace
}  // namespace kelvaro
