// The output plan as the windows use it: one save, or a batch whose photos are listed.

#include <gtest/gtest.h>

#include <filesystem>

#include "TestImages.h"
#include "processing/OutputPlan.h"

namespace kelvaro {
namespace {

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
