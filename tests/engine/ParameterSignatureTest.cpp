#include <gtest/gtest.h>

#include "engine/ParameterSignature.h"

namespace kelvaro {
namespace {

TEST(ParameterSignature, StartValuesGiveTheKnownText) {
    EXPECT_EQ(ParameterSignature(Corrections{}), "0;0;0;0;0;0;0;0;0;1;0;1;1;0;0;1;0;0;0;18;0;0;0;0;");
}

TEST(ParameterSignature, RealsArePlainDecimalsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},     {45.37, "45.37"},   {-2.5, "-2.5"},    {0.05, "0.05"},
        {-90.0, "-90"}, {0.1 + 0.2, "0.3"}, {1e-5, "0.00001"}, {123456.789, "123456.789"},
        {-0.0, "0"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(SignatureReal(value), text) << value;
}

TEST(ParameterSignature, EveryValueCountsAndAMoveBackRestoresIt) {
    Corrections v;
    const std::string start = ParameterSignature(v);
    v.ShiftX = 1;
    EXPECT_NE(ParameterSignature(v), start);
    v.ShiftX = 0;
    EXPECT_EQ(ParameterSignature(v), start);
    v.FocalLength = 17;  // counts even while the box is hidden
    EXPECT_NE(ParameterSignature(v), start);
    v.FocalLength = 18;
    v.NearestPreview = false;  // sampling choice is not part of the picture's identity
    EXPECT_EQ(ParameterSignature(v), start);
}

TEST(SavedState, CropFrameChangesOnlyTheSavedState) {
    Corrections v;
    const CropRect a{8, 8, 600, 400};
    CropRect b = a;
    b.Top = 30;
    EXPECT_EQ(SavedState(v, a), ParameterSignature(v) + "8;8;600;400;");
    EXPECT_NE(SavedState(v, a), SavedState(v, b));
}

// Neighbouring fields must not run into each other: equal texts mean equal settings.
TEST(ParameterSignature, NeighbouringFieldsNeverJoinIntoTheSameText) {
    Corrections a, b;
    a.HV = 1;
    a.Scale = 10;
    b.HV = 11;
    b.Scale = 0;
    EXPECT_NE(ParameterSignature(a), ParameterSignature(b));
    Corrections c, d;
    c.FocalLength = 18;
    c.SlimFat = 1;
    d.FocalLength = 181;
    d.SlimFat = 0;
    EXPECT_NE(ParameterSignature(c), ParameterSignature(d));
    const Corrections v;
    EXPECT_NE(SavedState(v, CropRect{8, 80, 0, 0}), SavedState(v, CropRect{88, 0, 0, 0}));
}

}  // namespace
}  // namespace kelvaro
