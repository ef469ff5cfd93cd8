// The pictures on screen in the screen's colours: a photo with a wide-gamut profile is
// converted to sRGB in "Before", "After" and the 1:1 view, read from the photo itself or
// from its smaller copy; photos whose profile is sRGB, grey, or one Qt cannot read, and
// photos without one, are shown as their pixels are; and the saved file keeps the photo's
// own pixels and profile. Each photo is compared with a copy of it that ExifTool stripped
// of its profile, whose compressed picture is the same.

#include <QColorSpace>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "imageio/EmbeddedIccProfile.h"
#include "imageio/MetadataCopy.h"
#include "imageio/PhotoLoader.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/window/ProgramWindows.h"
#include "ui/window/ZoomAndSplit.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

const QString kData = QStringLiteral(KELVARO_TESTDATA_DIR);

struct Shown {
    QImage Before;
    QImage After;
    QImage OneToOne;  // the 1:1 view of "After", around the picture's centre
};

QImage AsRgb32(const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB32); }

// `picture`, whose values mean colours in the space of `profile`, as Qt itself puts it into sRGB.
QImage ConvertedByQt(const QImage& picture, const std::vector<std::uint8_t>& profile) {
    QImage tagged = AsRgb32(picture);
    tagged.setColorSpace(QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(profile.data()), static_cast<qsizetype>(profile.size()))));
    QImage converted = tagged.convertedToColorSpace(QColorSpace::SRgb);
    converted.setColorSpace(QColorSpace());  // compared by its pixels alone
    return converted;
}

// How far the colours lie from grey, on average: a wide gamut's colours put into sRGB
// spread further.
double MeanChroma(const QImage& picture) {
    const QImage rgb = AsRgb32(picture);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) -
                   std::min({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
    }
    return sum / (static_cast<double>(rgb.width()) * rgb.height());
}

// The share of channel values more than `tolerance` apart.
double ShareApart(const QImage& a, const QImage& b, int tolerance) {
    const QImage first = AsRgb32(a), second = AsRgb32(b);
    if (first.size() != second.size()) return 1.0;
    long apart = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            apart += (std::abs(qRed(p[x]) - qRed(q[x])) > tolerance) +
                     (std::abs(qGreen(p[x]) - qGreen(q[x])) > tolerance) +
                     (std::abs(qBlue(p[x]) - qBlue(q[x])) > tolerance);
    }
    return static_cast<double>(apart) / (3.0 * first.width() * first.height());
}

}  // namespace

class ScreenColoursTest : public WindowTest {
    Q_OBJECT

    // The photo as the window shows it with the scale at -10.
    Shown Show(const QString& path) {
        Window = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        if (!Window || !Window->LoadPhotoFile(path)) return {};
        Shown shown;
        shown.Before = Window->BeforePicture();
        ScaleRow(*Window)->SetValue(-10);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        if (!SettleRenders(*Window)) return {};
        shown.After = Window->AfterPicture();
        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        if (!SettleRenders(*Window)) return {};
        shown.OneToOne = Window->Zoom().ZoomPicture();
        return shown;
    }

    // A copy of `file` without its profile, made by ExifTool.
    QString Stripped(const QString& file, const QString& name) {
        const QString copy = PathOf(name);
        QFile::remove(copy);
        RunExifTool({"-ICC_Profile=", "-o", copy, file});
        return copy;
    }

    void RunExifTool(const QStringList& arguments) {
        QProcess exiftool;
        exiftool.start(QString::fromStdString(FindExifTool()), arguments);
        QVERIFY(exiftool.waitForFinished(60000));
        QCOMPARE(exiftool.exitCode(), 0);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        if (!QFileInfo(kData).isDir()) QSKIP("no real test photos beside the checkout");
        if (FindExifTool().empty()) QSKIP("exiftool is not installed");
    }

    void cleanup() { Window.reset(); }

    void wideGamutPhotosAreShownInSrgb_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("afterTolerance");
        // Small photos: the renders read the photo itself and convert their picture, exactly
        // as Qt converts the stripped copy's.
        QTest::newRow("Adobe RGB") << kData + "/debian-python3-skimage/rocket.jpg" << 0;
        QTest::newRow("Display P3") << kData + "/debian-opencv-doc/opencv4/html/singlemarkersoriginal.jpg" << 0;
        // Written large here, Adobe RGB's profile put in by ExifTool: the renders read the
        // smaller copy converted at load (a JPG's first look; a TIFF's averaged blocks, at 16
        // bits), which mixes converted pixels, near enough the same.
        QTest::newRow("Adobe RGB, large JPG") << QString("large.jpg") << 2;
        QTest::newRow("Adobe RGB, large 16-bit TIFF") << QString("large.tif") << 2;
    }

    void wideGamutPhotosAreShownInSrgb() {
        QFETCH(QString, file);
        QFETCH(int, afterTolerance);
        const QString rocket = kData + "/debian-python3-skimage/rocket.jpg";
        QString plain;
        if (file.startsWith("large")) {
            const bool tiff = file.endsWith(".tif");
            plain = PathOf("plain-" + file);
            QVERIFY(tiff ? WriteTiff48(plain, 2400, 1600) : WriteJpg(plain, 2400, 1600));
            file = PathOf("adobe-" + file);
            QFile::remove(file);
            RunExifTool({"-TagsFromFile", rocket, "-ICC_Profile", "-o", file, plain});
        } else {
            plain = Stripped(file, "plain.jpg");
        }
        const std::vector<std::uint8_t> profile = ReadEmbeddedIccProfile(file.toStdString());
        QVERIFY(!profile.empty());
        QVERIFY(ReadEmbeddedIccProfile(plain.toStdString()).empty());

        const Shown asIs = Show(plain);
        const Shown converted = Show(file);
        QVERIFY(!asIs.Before.isNull() && !asIs.After.isNull() && !asIs.OneToOne.isNull());
        QVERIFY(!converted.Before.isNull() && !converted.After.isNull() && !converted.OneToOne.isNull());

        QCOMPARE(AsRgb32(converted.Before), ConvertedByQt(asIs.Before, profile));
        QCOMPARE(AsRgb32(converted.OneToOne), ConvertedByQt(asIs.OneToOne, profile));
        QVERIFY2(ShareApart(converted.After, ConvertedByQt(asIs.After, profile), afterTolerance) < 0.002,
                 qPrintable(
                     QString::number(ShareApart(converted.After, ConvertedByQt(asIs.After, profile), afterTolerance))));
        // The wide gamut's colours come out more saturated in sRGB.
        QVERIFY(MeanChroma(converted.Before) > MeanChroma(asIs.Before) + 1.0);
        QVERIFY(MeanChroma(converted.After) > MeanChroma(asIs.After) + 1.0);
    }

    void otherPhotosAreShownAsTheirPixelsAre_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("sRGB") << kData + "/debian-opencv-doc/examples/data/board.jpg";
        QTest::newRow("grey profile") << kData + "/debian-opencv-doc/examples/data/ellipses.jpg";
        QTest::newRow("lookup-table profile Qt cannot read") << kData + "/pillow/icc_profile_big.jpg";
        QTest::newRow("no profile") << kData + "/debian-opencv-doc/examples/data/leuvenA.jpg";
    }

    void otherPhotosAreShownAsTheirPixelsAre() {
        QFETCH(QString, file);
        const Shown asIs = Show(Stripped(file, "plain.jpg"));
        const Shown shown = Show(file);
        QVERIFY(!shown.Before.isNull() && !shown.After.isNull() && !shown.OneToOne.isNull());
        QCOMPARE(shown.Before, asIs.Before);
        QCOMPARE(shown.After, asIs.After);
        QCOMPARE(shown.OneToOne, asIs.OneToOne);
    }

    // The screen's colours stay on the screen: the saved file has the photo's own pixels,
    // as from the same photo without a profile, and the photo's profile.
    void savedFileKeepsThePhotosPixelsAndProfile() {
        const QString photo = kData + "/debian-python3-skimage/rocket.jpg";
        const QString plain = Stripped(photo, "plain.jpg");
        std::vector<LoadedPhoto> results;
        for (const QString& source : {plain, photo}) {
            QVERIFY(!Show(source).Before.isNull());
            const QString saved = PathOf(source == plain ? "saved-plain.tif" : "saved.tif");
            ProcessAndSaveAs(Questions, *Window, saved, [](SaveChoicesDialog& save) {
                save.EntireImageRadio->setChecked(true);
                save.Bits8Radio->setChecked(true);
                save.NoCompressionRadio->setChecked(true);
            });
            results.push_back(LoadPhoto(saved.toStdString()));
            QVERIFY(results.back().Ok());
        }
        const ImageBuffer a = results[0].Image.Pixels(), b = results[1].Image.Pixels();
        QCOMPARE(b.Width, a.Width);
        QCOMPARE(b.Height, a.Height);
        for (int y = 0; y < a.Height; ++y) QVERIFY(std::equal(a.Pixel(0, y), a.Pixel(a.Width, y), b.Pixel(0, y)));
        QVERIFY(ReadEmbeddedIccProfile(PathOf("saved.tif").toStdString()) ==
                ReadEmbeddedIccProfile(photo.toStdString()));
    }
};

QTEST_MAIN(ScreenColoursTest)
#include "ScreenColoursTest.moc"
