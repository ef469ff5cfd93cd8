/*
 * Runs detection on real photos from the test data folder. LoadPhoto decodes the pixels and EXIF,
 * and DetectForPhoto combines them with the current lens, a shared LensIdReader and, optionally,
 * the pixels. The results are checked against the lens and camera tables. Fixture photos first get
 * their EXIF written by ExifTool. FindImageCircle is checked on circular and full-frame photos and
 * on previews of them at several sizes. Every test skips when the photos or ExifTool are missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "DetectionFixtures.h"
#include "detection/LensMatch.h"
#include "lens/CameraTableData.h"
#include "lens/LensTableData.h"
#include "imageio/BitmapOperations.h"
#include "imageio/PhotoLoader.h"
#include "processing/PhotoDetection.h"

namespace kelvaro {
namespace {

using test::ScratchFolder;

// Returns the same 1-based numbers the detection gives, or -1 with a test failure when the name is
// absent.
int LensNumber(const char* name) {
    for (int k = 0; k < kBuiltInLensCount; ++k)
        if (std::string_view(kLensRows[k].Name) == name) return k + 1;
    ADD_FAILURE() << "no lens " << name;
    return -1;
}

int CameraRow(const char* name) {
    for (int k = 0; k < kBuiltInCameraCount; ++k)
        if (std::string_view(kCameraRows[k].Name) == name) return k + 1;
    ADD_FAILURE() << "no camera row " << name;
    return -1;
}

struct RealPhotos : ::testing::Test {
    std::string data = test::TestDataFolder();
    ScratchFolder folder;
    // One reader per test, shared by every Detect call in it, so Started() tells whether any call
    // in the test needed a LensID.
    LensIdReader lensIds;

    void SetUp() override {
        if (data.empty()) GTEST_SKIP() << "no test photos beside the checkout";
        if (FindExifTool().empty()) GTEST_SKIP() << "exiftool is not installed";
    }

    // A load failure is reported with its error, but detection still runs on what was loaded; the
    // pixels are passed so the picture can be examined.
    PhotoDetection Detect(const std::string& path, int currentLens = kGenericFullFrameLens) {
        const LoadedPhoto photo = LoadPhoto(path);
        EXPECT_TRUE(photo.Ok()) << photo.Error;
        const ImageBuffer pixels = photo.Image.Pixels();
        return DetectForPhoto(path, photo.Camera, currentLens, &lensIds, &pixels);
    }
};

struct Expected {
    const char* file;
    const char* make;                 // as the decode reads it
    std::optional<const char*> lens;  // detected lens, none: the current one stays
    LensEvidence from;
    const char* camera;  // the body's row, nullptr: none
};

TEST_F(RealPhotos, EveryPhotoWithAMake) {
    // Photos whose lens text names an ordinary lens keep the current lens with LensEvidence::None.
    // The GoPro, Fujifilm, Nokia, Olympus and Coolpix photos get a generic profile from their
    // picture instead.
    const Expected cases[] = {
        {"exiftool/NikonD70.jpg", "NIKON CORPORATION", std::nullopt, LensEvidence::None,
         "Nikon D40, D40S, D50, D70, D70s, D100"},  // an 18-70 mm zoom
        {"exiftool/Canon1DmkIII.jpg", "Canon", std::nullopt, LensEvidence::None, "Canon EOS-1D Mark II N, 1D Mark III"},
        {"exiftool/Pentax.jpg", "PENTAX Corporation", std::nullopt, LensEvidence::None,
         "Pentax K100D Super, K10D, K100D, K110D"},  // a Sigma 10-20 mm
        {"exiftool/Apple.jpg", "Apple", std::nullopt, LensEvidence::None, nullptr},
        {"exiftool/GoPro.jpg", "GoPro", "Default full-frame (diagonal) fisheye", LensEvidence::Picture, nullptr},
        {"exiftool/XMP.jpg", "FUJIFILM", "Default full-frame (diagonal) fisheye", LensEvidence::Picture, nullptr},
        {"hemispheR/circular_coolpix4500+FC-E8_chestnut.jpg", "NIKON", "Default circular fisheye ",
         LensEvidence::Picture, nullptr},
        {"pillow/xmp_test.jpg", "Canon", std::nullopt, LensEvidence::None, "Canon EOS 1300D, Rebel T6"},
        {"pillow/iptc.jpg", "Nokia", "Default full-frame (diagonal) fisheye", LensEvidence::Picture, nullptr},
        {"debian-opencv-doc/examples/data/board.jpg", "OLYMPUS OPTICAL CO.,LTD",
         "Default full-frame (diagonal) fisheye", LensEvidence::Picture, nullptr},
        {"debian-opencv-doc/examples/text/scenetext_word04.jpg", "Canon", std::nullopt, LensEvidence::None,
         "Canon EOS 40D, 400D, 1000D, 1100D"},
        {"debian-opencv-doc/examples/data/leuvenA.jpg", "Apple", std::nullopt, LensEvidence::None, nullptr},
    };
    for (const Expected& c : cases) {
        const PhotoDetection d = Detect(data + c.file);
        EXPECT_EQ(d.Exif.Make, c.make) << c.file;
        EXPECT_EQ(d.Settings.LensFrom, c.from) << c.file;
        EXPECT_EQ(d.Settings.Lens, c.lens ? std::optional<int>(LensNumber(*c.lens)) : std::nullopt) << c.file;
        const CameraMatch camera = MatchCamera(d.Exif);
        // The camera counts as the body's row only when MatchCamera found the body and as 0
        // otherwise, so a sensor-class match counts the same as none.
        EXPECT_EQ(camera.From == CameraEvidence::Body ? camera.Position : 0, c.camera ? CameraRow(c.camera) : 0)
            << c.file;
    }
}

TEST_F(RealPhotos, FocalLengthsComeWithThePixels) {
    // LoadPhoto reads EXIF along with the pixels: the D70 photo's 56 mm and 84 mm, and the Canon
    // photo's lens text.
    const LoadedPhoto d70 = LoadPhoto(data + "exiftool/NikonD70.jpg");
    ASSERT_TRUE(d70.Ok());
    EXPECT_EQ(d70.Camera.Model, "NIKON D70");
    EXPECT_DOUBLE_EQ(d70.Camera.FocalLength, 56.0);
    EXPECT_EQ(d70.Camera.FocalLengthIn35mmFormat, 84);
    const LoadedPhoto canon = LoadPhoto(data + "pillow/xmp_test.jpg");
    EXPECT_EQ(canon.Camera.LensModel, "EF-S18-55mm f/3.5-5.6 III");
    // A photo without EXIF has nothing to ask ExifTool about: its picture chooses the lens,
    // and without a picture lens 1 does, never the lens in use before.
    const LoadedPhoto bare = LoadPhoto(data + kelvaro::test::kFullFramePhoto);
    EXPECT_TRUE(bare.Camera.Make.empty() && bare.Camera.Model.empty() && bare.Camera.FocalLength == 0.0);
    const ImageBuffer pixels = bare.Image.Pixels();
    const PhotoDetection seen = DetectForPhoto("unused", bare.Camera, 7, &lensIds, &pixels);
    EXPECT_TRUE(seen.PictureExamined);
    EXPECT_EQ(seen.Settings.Lens, kGenericFullFrameLens);
    EXPECT_EQ(seen.Settings.LensFrom, LensEvidence::Picture);
    const PhotoDetection unseen = DetectForPhoto("unused", bare.Camera, 7, &lensIds, nullptr);
    EXPECT_FALSE(unseen.PictureExamined);
    EXPECT_EQ(unseen.Settings.Lens, kGenericFullFrameLens);
    // No call in this test needed a LensID, since the bare photo has neither make nor model.
    EXPECT_FALSE(lensIds.Started());
}

TEST_F(RealPhotos, LensesFromTheMakerNotesAndTheExifLensText) {
    const int nikon105 = LensNumber("Nikon Nikkor AF DX 10.5mm F/2.8G ED");
    const int tokina = LensNumber("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
    const int olympus8 = LensNumber("Olympus M.Zuiko Digital ED 8mm F1.8 Fisheye PRO");
    const int d90 = CameraRow("Nikon D60,D80,D90");

    // The EXIF lens text names the lens: no ExifTool is started for it.
    const std::string olympus =
        test::WriteFixture(folder, "olympus.jpg", test::kFullFramePhoto,
                           {"-Make=OLYMPUS IMAGING CORP.", "-Model=E-M1", "-LensModel=OLYMPUS M.8mm F1.8",
                            "-FocalLength=8", "-FocalLengthIn35mmFormat=16"});
    // The lens text matches a table lens, and E-M1 falls under the Olympus class row.
    PhotoDetection d = Detect(olympus);
    EXPECT_EQ(d.Settings.Lens, olympus8);
    EXPECT_EQ(d.Settings.Camera, CameraRow("Olympus 4/3 and m4/3 cameras"));
    EXPECT_FALSE(lensIds.Started());

    // With withNikonNotes the copy carries the D70's Nikon maker notes plus the 10.5 mm lens data,
    // so only ExifTool's LensID names the lens. Focal stays empty for this fixed lens, yet the
    // status sentence still gives 10.5 mm.
    d = Detect(test::WriteFixture(folder, "d90.jpg", test::kFullFramePhoto, test::NikonFisheye105(), true));
    EXPECT_EQ(d.Exif.LensId, "AF DX Fisheye-Nikkor 10.5mm f/2.8G ED");
    EXPECT_EQ(d.Settings.Lens, nikon105);
    EXPECT_EQ(d.Settings.Camera, d90);
    EXPECT_EQ(d.Settings.Focal, std::nullopt);
    EXPECT_FALSE(d.PictureExamined);  // the lens is known: the picture decides nothing
    EXPECT_EQ(DescribeDetection(d.Settings),
              "Lens and camera from the photo: Nikon Nikkor AF DX 10.5mm F/2.8G ED, Nikon D60,D80,D90, 10.5 mm");

    // The Tokina data at 14 mm makes a zoom fisheye, so Focal takes 14.
    d = Detect(test::WriteFixture(folder, "tokina.jpg", test::kFullFramePhoto, test::Tokina1017At14(), true));
    EXPECT_EQ(d.Settings.Lens, tokina);
    EXPECT_EQ(d.Settings.Camera, d90);
    EXPECT_EQ(d.Settings.Focal, 14);
    EXPECT_TRUE(lensIds.Started());  // one process served both
}

TEST_F(RealPhotos, BodiesSharingAPrefix) {
    struct Case {
        const char* make;
        const char* model;
        const char* focal35;
        std::optional<int> camera;
        CameraEvidence from;
    };
    const Case cases[] = {
        {"NIKON CORPORATION", "NIKON D900", "15", CameraRow("Default DX camera - Nikon, Pentax, Sony"),
         CameraEvidence::SensorClass},
        {"NIKON CORPORATION", "NIKON D90", "15", CameraRow("Nikon D60,D80,D90"), CameraEvidence::Body},
        {"Canon", "Canon EOS 5D Mark II", "10", CameraRow("Canon EOS 5D, 5D Mark II, 5D Mark III, 6D"),
         CameraEvidence::Body},
        {"Canon", "Canon EOS 5D Mark IV", "10", 0, CameraEvidence::SensorClass},  // full frame, not the 5D's row
    };
    const int nikon105 = LensNumber("Nikon Nikkor AF DX 10.5mm F/2.8G ED");
    for (const Case& c : cases) {
        // Every case rewrites the same body.jpg from the GoPro photo with the 10.5 mm lens text,
        // so only make, model and 35 mm focal differ. Over the 10 mm focal this gives a crop
        // factor of 1.5 for the D900 and 1 for the 5D Mark IV.
        const std::string path = test::WriteFixture(
            folder, "body.jpg", "exiftool/GoPro.jpg",
            {std::string("-Make=") + c.make, std::string("-Model=") + c.model, "-FocalLength=10",
             "-LensModel=AF DX Fisheye-Nikkor 10.5mm f/2.8G ED", std::string("-FocalLengthIn35mmFormat=") + c.focal35});
        const PhotoDetection d = Detect(path, nikon105);
        // The D900 must not take the D90 row, nor the 5D Mark IV the 5D's: a name that merely
        // starts with a table body's falls back to its sensor class.
        EXPECT_EQ(d.Settings.Camera, c.camera) << c.model;
        EXPECT_EQ(d.Settings.CameraFrom, c.from) << c.model;
    }
}

TEST_F(RealPhotos, UnknownFisheyeOnACircularPictureGetsTheCircularProfile) {
    const std::string path =
        test::WriteFixture(folder, "circular.jpg", test::kCircularPhoto,
                           {"-Make=NIKON CORPORATION", "-Model=NIKON D90",
                            "-LensModel=AF-S Fisheye Nikkor 8-15mm f/3.5-4.5E ED", "-FocalLength=8"});
    // The 8-15 mm text matches no table lens, so the circular picture brings the generic circular
    // profile in place of the current 10.5 mm. LensKindMismatch then flags the 10.5 mm as wrong
    // for this picture.
    const PhotoDetection d = Detect(path, LensNumber("Nikon Nikkor AF DX 10.5mm F/2.8G ED"));
    EXPECT_TRUE(d.Picture.Circular);
    EXPECT_EQ(d.Settings.Lens, kGenericCircularLens);
    EXPECT_EQ(d.Settings.LensFrom, LensEvidence::Picture);
    EXPECT_EQ(d.Settings.Camera, std::nullopt);  // the generic profile offers no camera
    EXPECT_NE(LensKindMismatch(LensNumber("Nikon Nikkor AF DX 10.5mm F/2.8G ED"), d.Picture), "");
}

TEST_F(RealPhotos, CircularAndFullFramePictures) {
    struct Case {
        const char* file;
        bool circular;
    };
    const Case cases[] = {
        {"hemispheR/circular_coolpix4500+FC-E8_chestnut.jpg", true},
        {"hemispheR/circular_downward_D90-8-15.jpg", true},
        {"debian-hugin-data/180px-LagardePont-fish.jpg", true},
        {"debian-python3-skimage/retina.jpg", true},
        {"hemispheR/fullframe_D90_Nikkor-10.5_beech.jpg", false},
        {"python_camera_library/test_fisheye.jpg", false},
        {"debian-hugin-data/250px-LagardePont-defish.jpg", false},
        {"libvips/sample.jpg", false},
        {"pillow/xmp_test.jpg", false},
    };
    for (const Case& c : cases) {
        const LoadedPhoto photo = LoadPhoto(data + c.file);
        ASSERT_TRUE(photo.Ok()) << photo.Error;
        const CircleFinding found = FindImageCircle(photo.Image.Pixels());
        EXPECT_EQ(found.Circular, c.circular) << c.file;
        if (found.Circular) {
            // The disc lies within the frame's width.
            EXPECT_GT(found.CentreX - found.Radius, -0.05 * photo.Image.Width()) << c.file;
            EXPECT_LT(found.CentreX + found.Radius, 1.05 * photo.Image.Width()) << c.file;
        }
        // The window looks at its preview, made at the size the window has, from the photo or
        // from blocks averaged first: it must find what kelvaro-cli finds in the photo itself.
        const int width = photo.Image.Width(), height = photo.Image.Height();
        for (const int side : {600, 800, 1024})
            for (const int averaged : {1, 2, 4}) {
                // The photo is averaged in blocks of 2 or 4 first; a default Bitmap means no
                // averaging and tests false in the ternary below, which then uses the photo
                // itself.
                const Bitmap blocks = averaged > 1 ? ReduceByAveraging(photo.Image, averaged) : Bitmap();
                // An averaged image smaller than the preview would have to be enlarged, so those
                // combinations are skipped.
                if (averaged > 1 && std::max(blocks.Width(), blocks.Height()) < side) continue;
                // The longer side becomes side and the shorter keeps the aspect ratio, at least 1;
                // for example, a 3000 by 2000 photo at 800 gives 800 by 533.
                const int w = width >= height ? side : std::max(1, side * width / height);
                const int h = width >= height ? std::max(1, side * height / width) : side;
                const Bitmap preview = RescaleBicubic(blocks ? blocks : photo.Image, w, h);
                const CircleFinding seen = FindImageCircle(preview.Pixels());
                const std::string at =
                    std::string(c.file) + " at " + std::to_string(side) + ", blocks of " + std::to_string(averaged);
                // ASSERT stops the test at the first size where the preview's verdict differs from
                // the full photo's.
                ASSERT_EQ(seen.Circular, found.Circular) << at;
                if (!found.Circular) continue;
                // The same disc, in fractions of the width, within a percent.
                EXPECT_NEAR(seen.CentreX / w, found.CentreX / width, 0.01) << at;
                EXPECT_NEAR(seen.CentreY / w, found.CentreY / width, 0.01) << at;
                EXPECT_NEAR(seen.Radius / w, found.Radius / width, 0.01) << at;
            }
    }
}

}  // namespace
}  // namespace kelvaro
