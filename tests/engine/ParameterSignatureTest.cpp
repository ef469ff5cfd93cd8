#include <gtest/gtest.h>

#include <set>

#include "engine/ParameterSignature.h"
#include "support/FieldValues.h"

namespace kelvaro {
namespace {

TEST(ParameterSignature, StartValuesGiveTheKnownText) {
    EXPECT_EQ(ParameterSignature(Corrections{}), "0;0;0;0;0;0;0;0;0;1;0;1;1;0;0;1;0;0;0;18;0;0;0;0;1;");
}

// The texts compared for unsaved work and undo: written by every version alike, so a
// change of how the fields are listed can never change them.
TEST(ParameterSignature, KnownValueSetsKeepTheirText) {
    const Corrections everyField = testing::PinnedValueSet();

    Corrections rectilinear;
    rectilinear.Rotation = 0.1 + 0.2;
    rectilinear.PerspectiveV = -10;
    rectilinear.PerspectiveH = 1e-5;
    rectilinear.Projection = ProjectionKind::Rectilinear;
    rectilinear.CenterEdgesH = 1;
    rectilinear.CenterEdgesV = -1;
    rectilinear.SlimFat = 3;
    rectilinear.RotationFinal = -0.05;
    rectilinear.Distortion = 0.1;
    rectilinear.HV = -50;
    rectilinear.Scale = 7;
    rectilinear.KeepProportions = true;
    rectilinear.LensPosition = 4;
    rectilinear.FocalLength = 12;
    rectilinear.Warp = 17;
    rectilinear.ShiftX = -60;
    rectilinear.ShiftY = 60;

    Corrections noChange;
    noChange.Projection = ProjectionKind::NoChange;
    noChange.AutoCrop = false;
    noChange.Linear = false;
    noChange.Rotation = 90;
    noChange.RotationFinal = -90;
    noChange.Distortion = 15;
    noChange.FocalLength = 5;
    noChange.CropInside = false;

    const std::pair<Corrections, const char*> cases[] = {
        {everyField, "-12.34;3.5;-0.01;-7;15;89.99;33;-80;-14.5;0;1;0;0;0;0;0;1;22;117;1000;-10;-240;60;-3;0;"},
        {rectilinear, "0.3;-10;0.00001;1;-1;-0.05;-50;7;0.1;0;0;1;1;1;0;1;1;4;0;12;3;17;-60;60;1;"},
        {noChange, "90;0;0;0;0;-90;0;0;15;0;0;0;1;0;1;0;0;0;0;5;0;0;0;0;0;"},
    };
    for (const auto& [values, text] : cases) EXPECT_EQ(ParameterSignature(values), text);
}

TEST(ParameterSignature, RealsArePlainDecimalsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},     {45.37, "45.37"},   {-2.5, "-2.5"},    {0.05, "0.05"},
        {-90.0, "-90"}, {0.1 + 0.2, "0.3"}, {1e-5, "0.00001"}, {123456.789, "123456.789"},
        {-0.0, "0"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(SignatureReal(value), text) << value;
}

// Every field of the table that belongs to the picture changes the text, also the focal
// length while its box is hidden; the preview's sampling choice does not.
TEST(ParameterSignature, EveryFieldOfThePictureCounts) {
    const std::string start = ParameterSignature(Corrections{});
    for (const CorrectionField& f : kCorrectionFields)
        EXPECT_EQ(ParameterSignature(testing::AwayFromStart(f)) != start, f.InSignature) << f.Key;
    std::set<std::string> projections;
    for (const ProjectionWord& w : kProjectionWords) {
        Corrections v;
        v.Projection = w.Kind;
        projections.insert(ParameterSignature(v));
    }
    EXPECT_EQ(projections.size(), std::size(kProjectionWords));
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
