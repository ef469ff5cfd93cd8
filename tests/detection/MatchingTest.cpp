/*
 * Checks the table matching that turns a photo's EXIF into settings. Maker names are normalised to
 * the tables' spelling, camera rows are split into whole bodies and matched by body or by sensor
 * class, and lens texts are matched to table fisheyes. Focal lengths are fitted to a lens's range.
 * DetectLensAndCamera combines all this with a circle finding into a lens, a camera, a focal
 * length and a status sentence. Lens numbers and camera rows are 1-based positions in kLensRows
 * and kCameraRows, with 0 for no camera row.
 */
#include <gtest/gtest.h>

#include "detection/CameraMatch.h"
#include "detection/LensDetection.h"
#include "detection/LensMatch.h"
#include "detection/MakerNames.h"
#include "lens/CameraTableData.h"
#include "lens/LensTableData.h"

namespace kelvaro {
namespace {

// Returns the row's 1-based position, k + 1, so the first row is 1; a name missing from the table
// fails the test and gives -1.
int CameraRow(const char* name) {
    for (int k = 0; k < kBuiltInCameraCount; ++k)
        if (std::string_view(kCameraRows[k].Name) == name) return k + 1;
    ADD_FAILURE() << "no camera row " << name;
    return -1;
}

// Works as CameraRow does, over the lens table.
int LensNumber(const char* name) {
    for (int k = 0; k < kBuiltInLensCount; ++k)
        if (std::string_view(kLensRows[k].Name) == name) return k + 1;
    ADD_FAILURE() << "no lens " << name;
    return -1;
}

TEST(MakerNames, ExifMakersReadAsTheTablesWriteThem) {
    // The cases include makers the tables rename (RICOH to Pentax, OM Digital Solutions to
    // Olympus), surrounding spaces trimmed, and an empty maker kept empty.
    const std::pair<const char*, const char*> cases[] = {
        {"NIKON CORPORATION", "Nikon"},
        {"NIKON", "Nikon"},
        {"Canon", "Canon"},
        {"PENTAX Corporation", "Pentax"},
        {"RICOH IMAGING COMPANY, LTD.", "Pentax"},
        {"OLYMPUS IMAGING CORP.", "Olympus"},
        {"OLYMPUS OPTICAL CO.,LTD", "Olympus"},
        {"OM Digital Solutions", "Olympus"},
        {"SONY", "Sony"},
        {"FUJIFILM", "Fujifilm"},
        {"KONICA MINOLTA", "Konica Minolta"},
        {"  GoPro ", "GoPro"},
        {"", ""},
    };
    for (const auto& [exif, table] : cases) EXPECT_EQ(NormaliseMaker(exif), table) << exif;
}

TEST(CameraRows, SplitIntoMakerAndWholeBodies) {
    // The maker, one word or two as with Konica Minolta, comes off the front of the row. The
    // bodies are split at commas with or without a following space, as the Nikon row shows.
    const CameraRowBodies canon = SplitCameraRow("Canon EOS 5D, 5D Mark II, 5D Mark III, 6D");
    EXPECT_EQ(canon.Maker, "Canon");
    EXPECT_EQ(canon.Bodies, (std::vector<std::string>{"EOS 5D", "5D Mark II", "5D Mark III", "6D"}));
    const CameraRowBodies nikon = SplitCameraRow("Nikon D60,D80,D90");
    EXPECT_EQ(nikon.Bodies, (std::vector<std::string>{"D60", "D80", "D90"}));
    const CameraRowBodies konica = SplitCameraRow("Konica Minolta Maxxum 7D, Dynax 7D");
    EXPECT_EQ(konica.Maker, "Konica Minolta");
    EXPECT_EQ(konica.Bodies, (std::vector<std::string>{"Maxxum 7D", "Dynax 7D"}));
    // The parenthesis is one body, not three.
    EXPECT_EQ(SplitCameraRow("Nikon 1 (J, V, S and AW series)").Bodies.size(), 1u);
}

TEST(CameraMatch, WholeBodiesOnly) {
    struct Case {
        const char* make;
        const char* model;
        const char* row;  // nullptr: no body of the table
    };
    // These rows expect a model to match only a whole body of a row: D90 but not D900 or D9.
    // Letter case (D3S for D3s), a trailing space, the maker word at the model's start and a
    // suffix such as DIGITAL do not prevent a match. Sony codes such as ILCE-7 are found under the
    // names the rows use.
    const Case cases[] = {
        {"NIKON CORPORATION", "NIKON D90", "Nikon D60,D80,D90"},
        {"NIKON CORPORATION", "NIKON D900", nullptr},  // shares a prefix with D90
        {"NIKON CORPORATION", "NIKON D9", nullptr},
        {"NIKON CORPORATION", "NIKON D70", "Nikon D40, D40S, D50, D70, D70s, D100"},
        {"NIKON CORPORATION", "NIKON D70s", "Nikon D40, D40S, D50, D70, D70s, D100"},
        {"NIKON CORPORATION", "NIKON D100 ", "Nikon D40, D40S, D50, D70, D70s, D100"},
        {"NIKON CORPORATION", "NIKON D800E", "Nikon D800, D800E, D810, D810A"},
        {"NIKON CORPORATION", "NIKON D3S", "Nikon Df, D3, D3s, D700"},
        {"NIKON CORPORATION", "NIKON 1 J5", "Nikon 1 (J, V, S and AW series)"},
        {"NIKON CORPORATION", "NIKON 1 AW1", "Nikon 1 (J, V, S and AW series)"},
        {"NIKON", "E4500", nullptr},
        {"Canon", "Canon EOS 5D", "Canon EOS 5D, 5D Mark II, 5D Mark III, 6D"},
        {"Canon", "Canon EOS 5D Mark II", "Canon EOS 5D, 5D Mark II, 5D Mark III, 6D"},
        {"Canon", "Canon EOS 5DS R", "Canon EOS 5DS, 5DS R"},
        {"Canon", "Canon EOS-1D Mark III", "Canon EOS-1D Mark II N, 1D Mark III"},
        {"Canon", "Canon EOS-1D Mark II", "Canon EOS-1D, 1D Mark II"},
        {"Canon", "Canon EOS-1Ds Mark III", "Canon EOS-1Ds Mark II, 1Ds Mark III"},
        {"Canon", "Canon EOS 400D DIGITAL", "Canon EOS 40D, 400D, 1000D, 1100D"},
        {"Canon", "Canon EOS DIGITAL REBEL XT", "Canon EOS Digital Rebel, Digital Rebel XT"},
        {"Canon", "Canon EOS Rebel T6", "Canon EOS 1300D, Rebel T6"},
        {"Canon", "Canon EOS Kiss X4", "Canon EOS Kiss X3, Kiss X4, Kiss X5"},
        {"Canon", "Canon EOS M", "Canon EOS Rebel SL1, 700D, Rebel T5i, M"},
        {"Canon", "Canon PowerShot A5", nullptr},
        {"PENTAX Corporation", "PENTAX K10D", "Pentax K100D Super, K10D, K100D, K110D"},
        {"PENTAX Corporation", "PENTAX *ist DS", "Pentax *ist D, *ist DL, *ist DS"},
        {"RICOH IMAGING COMPANY, LTD.", "PENTAX K-3 II", "Pentax K-3, K-3 II, K-S1, K-S2, K-70"},
        {"RICOH IMAGING COMPANY, LTD.", "PENTAX K-5 IIs", "Pentax K-5, K-5 II, K-5 IIs"},
        {"SONY", "ILCE-7", "Sony Alpha 7, Alpha 7S, SLT-A99"},
        {"SONY", "ILCE-7RM2", "Sony Alpha 7R, Alpha 7R II"},
        {"SONY", "ILCE-7M2", "Sony Alpha 7 II"},
        {"SONY", "ILCE-6000", "Sony Alpha a6000, Alpha a3000"},
        {"SONY", "DSLR-A850", "Sony Alpha A850, Alpha A900"},
        {"SONY", "SLT-A77V", "Sony SLT-A77, SLT-A77 II"},
        {"SONY", "NEX-5N", "Sony Alpha NEX-5, Alpha NEX-5N"},
        {"FUJIFILM", "X-T1", "Fujifilm X-T1, X-T10, X-T1 IR"},
        {"FUJIFILM", "FinePix S5Pro", "Fujifilm FinePix S2 Pro, S3 Pro, S5 Pro"},
        {"FUJIFILM", "FinePix2400Zoom", nullptr},
        {"OLYMPUS IMAGING CORP.", "E-M1", "Olympus 4/3 and m4/3 cameras"},
        {"OLYMPUS OPTICAL CO.,LTD", "C2000Z", nullptr},  // a compact camera
        {"Panasonic", "DMC-GH1", "Panasonic Lumix DMC-GH1"},
        {"Panasonic", "DMC-GX7", "Panasonic Lumix m4/3 cameras, except GH1"},
        {"KONICA MINOLTA", "DYNAX 7D", "Konica Minolta Maxxum 7D, Dynax 7D"},
        {"Konica Minolta", "Maxxum 5D", "Konica Minolta Maxxum 5D, Dynax 5D"},  // not the 7D
        {"EASTMAN KODAK COMPANY", "DCS Pro SLR/n", "Kodak DCS Pro SLR/c, SLR/n, 14n"},
        {"Apple", "iPhone 7", nullptr},
        {"GoPro", "HERO6 Black", nullptr},
        {"", "NIKON D90", nullptr},  // a body without its maker is not trusted
    };
    // CameraRowForBody returns the body's 1-based row, so a case with no row expects 0 rather than
    // -1.
    for (const Case& c : cases) {
        const int expected = c.row ? CameraRow(c.row) : 0;
        EXPECT_EQ(CameraRowForBody(c.make, c.model), expected) << c.make << " / " << c.model;
    }
}

TEST(CameraMatch, UnknownBodiesFallBackToTheirSensorClass) {
    struct Case {
        const char* make;
        const char* model;
        double focal;
        int focal35;
        int position;  // -1: nothing detected
        CameraEvidence from;
    };
    const int nikonDx = CameraRow("Default DX camera - Nikon, Pentax, Sony");
    // Taking each case's crop factor as 35 mm focal over focal: 24 / 16 = 1.5 picks the Nikon DX
    // default, 16 / 10 = 1.6 the Canon one, 14 / 14 = 1 full frame, 16 / 8 = 2 four thirds and 18
    // / 23 about 0.78 medium format. 15 / 3 = 5 and a zero 35 mm focal give no class.
    const Case cases[] = {
        {"NIKON CORPORATION", "NIKON Z 50", 16.0, 24, nikonDx, CameraEvidence::SensorClass},
        {"Canon", "Canon EOS R7", 10.0, 16, CameraRow("Default DX camera - Canon"), CameraEvidence::SensorClass},
        {"SONY", "ILCE-7RM5", 14.0, 14, 0, CameraEvidence::SensorClass},  // full frame: list position 0
        {"OM Digital Solutions", "XYZ-1", 8.0, 16, CameraRow("4/3 and micro 4/3 camera"), CameraEvidence::SensorClass},
        {"FUJIFILM", "GFX100", 23.0, 18, CameraRow("Medium format camera"), CameraEvidence::SensorClass},
        {"GoPro", "HERO6 Black", 3.0, 15, -1, CameraEvidence::None},             // no sensor of the table this small
        {"NIKON CORPORATION", "NIKON Z 50", 16.0, 0, -1, CameraEvidence::None},  // no crop factor
        {"NIKON CORPORATION", "NIKON D90", 10.5, 15, CameraRow("Nikon D60,D80,D90"), CameraEvidence::Body},
    };
    for (const Case& c : cases) {
        PhotoExif exif;
        exif.Make = c.make;
        exif.Model = c.model;
        exif.FocalLength = c.focal;
        exif.FocalLengthIn35mmFormat = c.focal35;
        // A body of the table gives CameraEvidence::Body even where a sensor class would also fit,
        // as the D90 case shows.
        const CameraMatch match = MatchCamera(exif);
        EXPECT_EQ(match.From, c.from) << c.model;
        // Position is only compared where the case gives one; the None cases carry -1 and only
        // From is checked.
        if (c.position >= 0) {
            EXPECT_EQ(match.Position, c.position) << c.model;
        }
    }
}

TEST(LensMatch, FisheyesOfTheTableByMakerFocalAndAperture) {
    struct Case {
        const char* text;
        const char* cameraMaker;
        const char* lens;  // nullptr: no lens of the table
    };
    // The lens maker comes from the text or, when the text names none, from the camera's maker.
    // Focal and aperture tell fisheyes from other lenses, so E 16mm F2.8 matches only with the
    // converter named and the 16-35 mm zoom not at all.
    const Case cases[] = {
        {"AF DX Fisheye-Nikkor 10.5mm f/2.8G ED", "NIKON CORPORATION", "Nikon Nikkor AF DX 10.5mm F/2.8G ED"},
        {"10.5 mm f/2.8", "NIKON CORPORATION", "Nikon Nikkor AF DX 10.5mm F/2.8G ED"},  // maker from the body
        {"AF Fisheye-Nikkor 16mm f/2.8D", "NIKON CORPORATION", "Nikon Nikkor 16mm F2.8D"},
        {"Tokina AT-X 107 AF DX Fisheye (AF 10-17mm f/3.5-4.5)", "NIKON CORPORATION",
         "Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye"},
        {"Tokina AT-X 107 AF DX 10-17mm f/3.5-4.5 Fisheye", "Canon", "Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye"},
        {"smc PENTAX-DA FISH-EYE 10-17mm F3.5-4.5 ED[IF]", "PENTAX Corporation",
         "Pentax SMC DA 10-17mm f/3.5-4.5 ED(IF) Fisheye"},
        {"OLYMPUS M.8mm F1.8", "OLYMPUS IMAGING CORP.", "Olympus M.Zuiko Digital ED 8mm F1.8 Fisheye PRO"},
        {"Olympus M.Zuiko Digital ED 8mm F1.8 Fisheye Pro", "OLYMPUS IMAGING CORP.",
         "Olympus M.Zuiko Digital ED 8mm F1.8 Fisheye PRO"},
        {"OLYMPUS 9mm F8.0 Fisheye", "OLYMPUS IMAGING CORP.", "Olympus 9mm F8 FISHEYE Body Cap Lens"},
        {"LUMIX G FISHEYE 8/F3.5", "Panasonic", "Panasonic Lumix G Fisheye 8mm F3.5"},  // as Panasonic writes it
        {"Lumix G Fisheye 8mm F3.5", "Panasonic", "Panasonic Lumix G Fisheye 8mm F3.5"},
        {"Sigma 10mm F2.8 EX DC HSM Fisheye", "Canon", "Sigma 10 F2.8 EX DC HSM Fisheye"},
        {"Sigma 8mm F3.5 EX DG Circular Fisheye", "Canon", "Sigma 8mm f/3.5 EX DG Circular Fisheye"},
        {"Samyang 8mm f/3.5 UMC Fish-eye CS II", "Canon", "Samyang 8mm f/3.5 UMC CS II"},
        {"Rokinon 12mm f/2.8 ED AS IF NCS UMC Fisheye", "SONY", "Rokinon 12mm f/2.8 ED AS IF NCS UMC"},
        {"Bower 7.5/3.5 Fish-eye", "Panasonic", "Bower 7.5/3.5 FISH-EYE MFT"},
        {"E 16mm F2.8 + VCL-ECF1", "SONY", "Sony E 16mm f/2.8 with VCL-ECF1 fisheye converter"},
        {"E 16mm F2.8", "SONY", nullptr},                // without the converter it is an ordinary wide lens
        {"Samyang 12mm f/2.0 NCS CS", "SONY", nullptr},  // rectilinear: its aperture tells
        {"AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED", "NIKON CORPORATION", nullptr},
        {"AF-S Nikkor 16-35mm f/4G ED VR", "NIKON CORPORATION", nullptr},  // 16 mm at one end only
        {"EF16-35mm f/2.8L II USM", "Canon", nullptr},
        {"EF8-15mm f/4L FISHEYE USM", "Canon", nullptr},  // a fisheye the table lacks
        {"Sigma AF 10-20mm F4-5.6 EX DC", "PENTAX Corporation", nullptr},
        {"iPhone 7 back camera 3.99mm f/1.8", "Apple", nullptr},
        {"", "NIKON CORPORATION", nullptr},
    };
    for (const Case& c : cases) {
        // MatchLensText gives the lens's 1-based number, or nullopt when no table lens fits.
        const std::optional<int> lens = MatchLensText(c.text, c.cameraMaker);
        if (c.lens) {
            EXPECT_EQ(lens, std::optional<int>(LensNumber(c.lens))) << c.text;
        } else {
            // value_or(1) keeps the index at 0 when nothing matched, so the name lookup that
            // reports an unexpected match never indexes at -1.
            EXPECT_EQ(lens, std::nullopt) << c.text << " matched " << kLensRows[lens.value_or(1) - 1].Name;
        }
    }
}

TEST(FocalLength, ZoomsAndTheRectilinearProfileTakeThePhotosWithinTheirRange) {
    const int tokina = LensNumber("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
    const int rectilinear = LensNumber("Default rectilinear lens");
    const int nikon = LensNumber("Nikon Nikkor AF DX 10.5mm F/2.8G ED");
    // The focal length is rounded and held within the zoom's range: 13.6 gives 14, 8 rises to the
    // 10 mm end and 24 falls to 17. The rectilinear profile's range starts at 5, so 3.99 gives 5.
    // A fixed lens or a zero focal length gives no value.
    EXPECT_EQ(FocalLengthForLens(tokina, 14.0), 14);
    EXPECT_EQ(FocalLengthForLens(tokina, 13.6), 14);
    EXPECT_EQ(FocalLengthForLens(tokina, 8.0), 10);
    EXPECT_EQ(FocalLengthForLens(tokina, 24.0), 17);
    EXPECT_EQ(FocalLengthForLens(rectilinear, 35.0), 35);
    EXPECT_EQ(FocalLengthForLens(rectilinear, 3.99), 5);       // the focal box's smallest
    EXPECT_EQ(FocalLengthForLens(nikon, 10.5), std::nullopt);  // a fixed lens has no focal box
    EXPECT_EQ(FocalLengthForLens(tokina, 0.0), std::nullopt);
}

TEST(DetectLensAndCamera, CombinesLensCameraFocalAndPicture) {
    const int nikon105 = LensNumber("Nikon Nikkor AF DX 10.5mm F/2.8G ED");
    const int tokina = LensNumber("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
    const int rectilinear = LensNumber("Default rectilinear lens");
    const int d90 = CameraRow("Nikon D60,D80,D90");
    // Only Circular is set here; fullFrame is default-constructed, so it is not circular.
    CircleFinding circular;
    circular.Circular = true;
    const CircleFinding fullFrame;

    struct Case {
        const char* what;
        PhotoExif exif;
        int currentLens;
        const CircleFinding* picture;
        std::optional<int> lens, camera, focal;
        LensEvidence from;
    };
    // Builds a PhotoExif from the fields these cases vary; the rest keep their defaults.
    auto exif = [](const char* make, const char* model, const char* lensModel, const char* lensId, double focal,
                   int focal35) {
        PhotoExif e;
        e.Make = make;
        e.Model = model;
        e.LensModel = lensModel;
        e.LensId = lensId;
        e.FocalLength = focal;
        e.FocalLengthIn35mmFormat = focal35;
        return e;
    };
    // A named table lens wins over the picture. The picture picks a generic profile when no lens
    // is named or the named fisheye is not in the table. A named ordinary lens leaves Lens empty,
    // so the current lens stays. Empty EXIF yields nothing even beside a circular picture. Camera
    // stays empty when a generic profile is chosen, and in the last case with current lens 1.
    // Focal is set only for the zoom fisheye and for the rectilinear profile: 35 there, with a 35
    // mm focal of 0.
    const Case cases[] = {
        {"lens from LensID, body from Model",
         exif("NIKON CORPORATION", "NIKON D90", "", "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED", 10.5, 15), 1, &fullFrame,
         nikon105, d90, std::nullopt, LensEvidence::LensText},
        {"zoom fisheye takes the focal length",
         exif("NIKON CORPORATION", "NIKON D90", "", "Tokina AT-X 107 AF DX Fisheye (AF 10-17mm f/3.5-4.5)", 14, 21), 1,
         nullptr, tokina, d90, 14, LensEvidence::LensText},
        {"no EXIF: nothing, whatever the picture", PhotoExif{}, 1, &circular, std::nullopt, std::nullopt, std::nullopt,
         LensEvidence::None},
        {"no lens named, circular picture", exif("NIKON", "E4500", "", "", 7.9, 38), 5, &circular, kGenericCircularLens,
         std::nullopt, std::nullopt, LensEvidence::Picture},
        {"no lens named, full-frame picture", exif("NIKON CORPORATION", "NIKON D90", "", "", 10.5, 15), 2, &fullFrame,
         kGenericFullFrameLens, std::nullopt, std::nullopt, LensEvidence::Picture},
        {"unknown fisheye, circular picture",
         exif("Canon", "Canon EOS 5D Mark II", "EF8-15mm f/4L FISHEYE USM", "", 8, 8), 1, &circular,
         kGenericCircularLens, std::nullopt, std::nullopt, LensEvidence::Picture},
        {"ordinary lens keeps the current lens",
         exif("NIKON CORPORATION", "NIKON D70", "", "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED", 56, 84), nikon105,
         &fullFrame, std::nullopt, CameraRow("Nikon D40, D40S, D50, D70, D70s, D100"), std::nullopt,
         LensEvidence::None},
        {"ordinary lens on the rectilinear profile sets its focal length",
         exif("Canon", "Canon EOS-1D Mark III", "", "Canon EF 16-35mm f/2.8L II USM", 35, 0), rectilinear, &fullFrame,
         std::nullopt, CameraRow("Canon EOS-1D Mark II N, 1D Mark III"), 35, LensEvidence::None},
        {"generic lens offers no camera",
         exif("NIKON CORPORATION", "NIKON D70", "", "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED", 56, 84), 1, nullptr,
         std::nullopt, std::nullopt, std::nullopt, LensEvidence::None},
    };
    for (const Case& c : cases) {
        // picture may be null, as in the zoom case, where the lens text alone decides.
        const DetectedSettings d = DetectLensAndCamera(c.exif, c.currentLens, c.picture);
        EXPECT_EQ(d.Lens, c.lens) << c.what;
        EXPECT_EQ(d.Camera, c.camera) << c.what;
        EXPECT_EQ(d.Focal, c.focal) << c.what;
        EXPECT_EQ(d.LensFrom, c.from) << c.what;
    }
}

TEST(DetectLensAndCamera, AsksForTheLensIdOnlyWhenTheExifLensMatchesNothing) {
    PhotoExif exif;
    // NeedsLensId becomes true only once make and model are both present and the EXIF lens text
    // matches no table lens; a LensModel that matches makes asking for the LensID unnecessary.
    EXPECT_FALSE(NeedsLensId(exif));
    exif.Make = "NIKON CORPORATION";
    EXPECT_FALSE(NeedsLensId(exif));  // a maker alone names no camera
    exif.Model = "NIKON D90";
    EXPECT_TRUE(NeedsLensId(exif));
    exif.LensModel = "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED";
    EXPECT_TRUE(NeedsLensId(exif));
    exif.LensModel = "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED";
    EXPECT_FALSE(NeedsLensId(exif));
}

TEST(DetectLensAndCamera, StatusSentences) {
    PhotoExif exif;
    exif.Make = "NIKON CORPORATION";
    exif.Model = "NIKON D90";
    exif.LensModel = "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED";
    exif.FocalLength = 10.5;
    // The sentence names the lens, the camera row and a focal length; empty EXIF gives an empty
    // sentence.
    EXPECT_EQ(DescribeDetection(DetectLensAndCamera(exif, 1)),
              "Lens and camera from the photo: Nikon Nikkor AF DX 10.5mm F/2.8G ED, Nikon D60,D80,D90, 10.5 mm");
    EXPECT_EQ(DescribeDetection(DetectLensAndCamera(PhotoExif{}, 1)), "");

    CircleFinding circular;
    circular.Circular = true;
    const CircleFinding fullFrame;
    const int sigmaCircular = LensNumber("Sigma 8mm f/3.5 EX DG Circular Fisheye");
    // A non-empty text reports a lens whose kind disagrees with the picture: a circular profile or
    // circular table lens on a full-frame picture, or a full-frame profile on a circular one.
    // Matching kinds, and the rectilinear profile on a circular picture, give no text.
    EXPECT_NE(LensKindMismatch(kGenericCircularLens, fullFrame), "");
    EXPECT_NE(LensKindMismatch(sigmaCircular, fullFrame), "");
    EXPECT_NE(LensKindMismatch(kGenericFullFrameLens, circular), "");
    EXPECT_EQ(LensKindMismatch(kGenericCircularLens, circular), "");
    EXPECT_EQ(LensKindMismatch(kGenericFullFrameLens, fullFrame), "");
    EXPECT_EQ(LensKindMismatch(LensNumber("Default rectilinear lens"), circular), "");
}

}  // namespace
}  // namespace kelvaro
