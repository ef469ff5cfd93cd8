// The metadata copy after a save, with the real exiftool: camera tags and the
// ICC profile arrive, the thumbnail does not, the pixel dimensions are those
// of the cropped result, names with blanks and quotes pass whole; without
// exiftool, or when it fails, the image is saved and the status line says so.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "WrittenFiles.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

// Writes `value` into the four bytes from `at` on, most significant byte first; 0x0000F6D6, for
// example, becomes 00 00 F6 D6. `at + 3` must lie inside `bytes`, since it never grows the array.
void PutBigEndian(QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A small well-formed display profile whose description names it.
QByteArray MakeIccProfile(const QByteArray& description) {
    // The profile is one zeroed block: a header, then a tag table with a single entry at 128..143,
    // then that entry's data at `tagAt`. For "Kelvaro Test RGB" (16 bytes), tagSize is 12 + 17 + 8
    // + 3 + 67 = 107, and 144 + 107 = 251 is rounded up to a multiple of four, giving 252 bytes.
    const int tagAt = 144;
    const int tagSize = 12 + description.size() + 1 + 8 + 3 + 67;
    QByteArray icc((tagAt + tagSize + 3) & ~3, '\0');
    // The size field is written only after the array is built, so it gives the padded length (252
    // in the example) rather than tagAt + tagSize.
    PutBigEndian(icc, 0, icc.size());
    PutBigEndian(icc, 8, 0x02100000);
    icc.replace(12, 12, "mntrRGB XYZ ");
    icc.replace(36, 4, "acsp");
    PutBigEndian(icc, 68, 0x0000F6D6);  // D50 white point
    PutBigEndian(icc, 72, 0x00010000);
    PutBigEndian(icc, 76, 0x0000D32D);
    PutBigEndian(icc, 128, 1);
    icc.replace(132, 4, "desc");
    PutBigEndian(icc, 136, tagAt);
    PutBigEndian(icc, 140, tagSize);
    icc.replace(tagAt, 4, "desc");
    // The count includes the terminating zero. No byte is written for that zero: it comes from the
    // block's initial '\0' fill.
    PutBigEndian(icc, tagAt + 8, description.size() + 1);
    icc.replace(tagAt + 12, description.size(), description);
    return icc;
}

// The tool's standard output goes to `output` when that is given. The exit code is returned only
// for a normal exit; a crash gives -1, which no exit code the tests expect can match.
int RunExifTool(const QStringList& arguments, QString* output = nullptr) {
    QProcess tool;
    tool.start(QString::fromStdString(FindExifTool()), arguments);
    tool.waitForFinished(60000);
    if (output) *output = QString::fromUtf8(tool.readAllStandardOutput());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// One line per tag, "-" for a tag the file does not have.
QStringList Tags(const QString& file, const QStringList& tags) {
    // `-s3` prints bare values and `-f` forces a "-" for absent tags, so each requested tag yields
    // one line, in the order the tags are asked for. That lets callers compare against a list in
    // the same order.
    QStringList arguments{"-s3", "-f"};
    for (const QString& tag : tags) arguments << "-" + tag;
    QString output;
    RunExifTool(arguments << file, &output);
    return output.split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// Each test opens a fresh window on the shared photo, saves through the scripted questions, and
// reads the result back with exiftool.
class SaveMetadataTest : public WindowTest {
    Q_OBJECT

    QString QuotedFolder;  // blanks and both kinds of quote in its name
    // The source photo inside QuotedFolder, written once by initTestCase and shared by every test;
    // no test changes it.
    QString Photo;

    // QVERIFY returns only from this helper, so a failed load does not stop the calling test; the
    // next step that compares the result fails there instead.
    void OpenAfter(const QString& photo) {
        QVERIFY(Window->LoadPhotoFile(photo));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QuotedFolder = PathOf("my 'trip' \"2024\"");
        QVERIFY(QDir().mkpath(QuotedFolder));
        Photo = QuotedFolder + "/fish eye.jpg";
        QVERIFY(WriteJpg(Photo, 900, 600));
        // Without exiftool the photo stays bare, and every test that needs its tags skips itself.
        if (FindExifTool().empty()) return;
        QVERIFY(WriteJpg(PathOf("thumb.jpg"), 160, 120));
        QFile profile(PathOf("profile.icc"));
        QVERIFY(profile.open(QIODevice::WriteOnly));
        profile.write(MakeIccProfile("Kelvaro Test RGB"));
        profile.close();
        // `<=` reads a tag's value from a file. `-overwrite_original` leaves no "_original" backup
        // beside the photo, so the later check for such a file sees only what the save made.
        QCOMPARE(RunExifTool({"-q", "-overwrite_original", "-Make=KelvaroCam", "-Model=Fisheye One", "-FocalLength=8",
                              "-ExifImageWidth=900", "-ExifImageHeight=600", "-ICC_Profile<=" + profile.fileName(),
                              "-ThumbnailImage<=" + PathOf("thumb.jpg"), Photo}),
                 0);
        // These checks prove the source really carries a profile and a thumbnail, so their
        // presence or absence on the result comes from the save alone.
        QCOMPARE(Tags(Photo, {"Make", "ProfileDescription"}), QStringList({"KelvaroCam", "Kelvaro Test RGB"}));
        QVERIFY(Tags(Photo, {"ThumbnailImage"}).value(0) != "-");
    }

    // Asked is cleared so the message checks in each test see only that test's questions.
    void init() {
        Questions.Asked.clear();
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);  // the frame stays where the test puts it
    }

    void cleanup() { Window.reset(); }

    // The names add double quotes, single quotes and "$HOME" to the folder's own blanks and
    // quotes, so the save and the copy must pass each name on literally.
    void tagsAndProfileArriveOnTheCroppedResult_data() {
        QTest::addColumn<QString>("output");
        QTest::newRow("JPG") << "fish eye \"kv\".jpg";
        QTest::newRow("TIFF") << "fish eye 'kv' $HOME.tif";
    }

    void tagsAndProfileArriveOnTheCroppedResult() {
        if (FindExifTool().empty()) QSKIP("exiftool is not installed");
        QFETCH(QString, output);
        const QString result = QuotedFolder + "/" + output;
        OpenAfter(Photo);
        // Dragging the right crop bar 250 pixels to the left makes the result narrower than the
        // 900-pixel source. The ExifImageWidth check below can then tell the result's own width
        // from the copied 900.
        Drag(CropBar(*Window, "Right"), QPoint(4, 100), QPoint(-250, 0));
        ProcessAndSaveAs(Questions, *Window, result);
        QCOMPARE(StatusLabel(*Window)->text(), QString("Image saved"));

        // The result appears with its metadata: nothing is still writing into it.
        const WrittenImage written = ReadBack(result);
        QVERIFY(written.Width > 0 && written.Width < 900);
        QCOMPARE(Tags(result, {"Make", "Model", "FocalLength", "ProfileDescription", "ThumbnailImage", "ExifImageWidth",
                               "ExifImageHeight"}),
                 QStringList({"KelvaroCam", "Fisheye One", "8.0 mm", "Kelvaro Test RGB", "-",
                              QString::number(written.Width), QString::number(written.Height)}));
        // An "_original" file would be an exiftool backup left behind by the copy.
        QVERIFY(!QFile::exists(result + "_original"));
        // Checked again after reading the file back, so any later update to the status line would
        // have shown here.
        QCOMPARE(StatusLabel(*Window)->text(), QString("Image saved"));
    }

    void withoutExifToolTheImageIsStillSaved() {
        // An empty tool path makes the window behave as if exiftool were absent, so this test runs
        // whether or not it is installed.
        Window->UseExifTool("");
        OpenAfter(Photo);
        const QString result = PathOf("no metadata.jpg");
        ProcessAndSaveAs(Questions, *Window, result);
        // No crop is dragged here, so the whole 900-pixel width is saved.
        QCOMPARE(ReadBack(result).Width, 900);
        QCOMPARE(StatusLabel(*Window)->text(), QString("Image saved, metadata not copied"));
        QVERIFY2(StatusLabel(*Window)->toolTip().contains("exiftool"), qPrintable(StatusLabel(*Window)->toolTip()));
        // A save whose metadata was not copied still counts as saved: the document's signature
        // matches the current state.
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());
        // The failure appears only on the status line, never as a message box.
        QVERIFY(Questions.Asked.filter("message").isEmpty());
    }

    // The tool fails on a photo that is gone: the result is still saved, and the status says so.
    void aFailedCopyShowsOnTheStatusLine() {
        if (FindExifTool().empty()) QSKIP("exiftool is not installed");
        const QString photo = PathOf("gone.jpg");
        QVERIFY(QFile::copy(Photo, photo));
        OpenAfter(photo);
        // exiftool must then read tags from a path that no longer exists, so the copy fails while
        // the image itself can still be written.
        QVERIFY(QFile::remove(photo));  // the decoded photo is all the save needs
        const QString result = PathOf("gone_kv.jpg");
        ProcessAndSaveAs(Questions, *Window, result);
        QCOMPARE(ReadBack(result).Width, 900);
        QCOMPARE(StatusLabel(*Window)->text(), QString("Image saved, metadata not copied"));
        // The tooltip names the result file the copy was meant for.
        QVERIFY2(StatusLabel(*Window)->toolTip().contains(result), qPrintable(StatusLabel(*Window)->toolTip()));
        QVERIFY(Questions.Asked.filter("message").isEmpty());
    }

    void realCameraPhotoKeepsItsMetadata() {
        if (FindExifTool().empty()) QSKIP("exiftool is not installed");
        // The photo is taken from the external test data; the test skips when that data is absent.
        const QString real = QStringLiteral(KELVARO_TESTDATA_DIR "/debian-opencv-doc/examples/data/board.jpg");
        if (!QFile::exists(real)) QSKIP("the real test photos are not here");
        const QString photo = PathOf("board.jpg");
        QVERIFY(QFile::copy(real, photo));
        OpenAfter(photo);
        const QString result = PathOf("board_kv.tif");
        // Saving the entire image keeps the original width, which is why ExifImageWidth is
        // expected to equal the source's 640.
        ProcessAndSaveAs(Questions, *Window, result,
                         [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); });
        QCOMPARE(Tags(result, {"Make", "Model", "ProfileDescription", "ExifImageWidth"}),
                 QStringList({"OLYMPUS OPTICAL CO.,LTD", "C2000Z", "sRGB IEC61966-2.1", "640"}));
    }
};

QTEST_MAIN(SaveMetadataTest)
#include "SaveMetadataTest.moc"
