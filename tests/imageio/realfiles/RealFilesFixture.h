#pragma once
// The tests that read the real photos beside the checkout: skipped where they are not.

#include <gtest/gtest.h>

#include <string>

#include "TestImages.h"

namespace kelvaro::test {

class RealFilesFixture : public testing::Test {
protected:
    void SetUp() override {
        folder_ = TestDataFolder();
        if (folder_.empty()) GTEST_SKIP() << "no real test photos beside the checkout";
    }
    std::string File(const std::string& name) const { return folder_ + name; }

    std::string folder_;
};

}  // namespace kelvaro::test
