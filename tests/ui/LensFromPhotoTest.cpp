// "Set lens and camera from each photo": the lens, camera and focal length a
// photo's EXIF data names are what the first "After" shows, without counting
// as unsaved work or as a step to undo; a choice the user makes first wins;
// the batch corrects each photo with its own. Real photos tagged by the real
// exiftool.

#include <QCheckBox>
#include <QComboBox>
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
#include "imageio/MetadataCopy.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

const QString kOlympusLens = "Olympus M.Zuiko Digital ED 8mm F1.8 Fisheye PRO";
const QString kOlympusCameras = "Olympus 4/3 and m4/3 cameras";

}  // namespace

class LensFromPhotoTest : public WindowTest {
    Q_OBJECT

    // Gives the photo the EXIF of an Olympus body and its 8 mm fisheye.
    static bool TagAsOlympus(const QString& path) {
        return QProcess::execute(QString::fromStdString(FindExifTool()),
                                 {"-q", "-overwrite_original", "-Make=OLYMPUS IMAGING CORP.", "-Model=E-M1",
                                  "-LensModel=OLYMPUS M.8mm F1.8", "-FocalLength=8", path}) == 0;
    }

    QString OlympusPhoto(const QString& name) {
        const QString path = PathOf(name);
        return WriteJpg(path, 600, 400) && TagAsOlympus(path) ? path : QString();
    }

    void Load(const QString& path) { QVERIFY(Window->LoadPhotoFile(path)); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() {
        if (FindExifTool().empty()) QSKIP("exiftool is not installed");
        QVERIFY(RenewFolder());  // a batch finds only this test's photos, and no results before it
        Questions.Asked.clear();
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
    }

    void cleanup() { Window.reset(); }

    void theFirstAfterShowsThePhotosOwnLens() {
        const QString photo = OlympusPhoto("olympus.jpg");
        QVERIFY(!photo.isEmpty());
        QVERIFY(OptionsWindow(*Window)->DetectLensCheck->isChecked());  // on by default
        Load(photo);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);

        // "After" does not wait for the detection; the lens it finds renders again.
        QTRY_COMPARE_WITH_TIMEOUT(LensCombo(*Window)->currentText(), kOlympusLens, 15000);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(CameraCombo(*Window)->currentText(), kOlympusCameras);
        QVERIFY2(StatusLabel(*Window)->text().startsWith("Lens and camera from the photo: " + kOlympusLens),
                 qPrintable(StatusLabel(*Window)->text()));
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        // Not unsaved work, and nothing to undo.
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());
        QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(LensCombo(*Window)->currentText(), kOlympusLens);
    }

    // Off, or a lens picked before the detection arrives: the window's choice stays.
    void theUsersChoiceWins_data() {
        QTest::addColumn<bool>("optionOn");
        QTest::addColumn<int>("pickedLens");  // -1: none picked
        QTest::newRow("option off") << false << -1;
        QTest::newRow("lens picked first") << true << 4;
    }

    void theUsersChoiceWins() {
        QFETCH(bool, optionOn);
        QFETCH(int, pickedLens);
        const QString photo = OlympusPhoto("olympus.jpg");
        QVERIFY(!photo.isEmpty());
        OptionsWindow(*Window)->DetectLensCheck->setChecked(optionOn);
        Load(photo);
        if (pickedLens >= 0) LensCombo(*Window)->setCurrentIndex(pickedLens);
        const int expected = LensCombo(*Window)->currentIndex();
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(LensCombo(*Window)->currentIndex(), expected);
        QVERIFY(!StatusLabel(*Window)->text().startsWith("Lens and camera from the photo"));
        QCOMPARE(Window->Document().SavedSignature != Window->CurrentSavedState(), pickedLens >= 0);
    }

    // The same pixels, one photo naming its lens and one naming none: with the
    // batch's choice on they are corrected differently, with it off alike.
    void theBatchCorrectsEachPhotoWithItsOwnLens_data() {
        QTest::addColumn<bool>("fromEachPhoto");
        QTest::newRow("from each photo") << true;
        QTest::newRow("the window's lens") << false;
    }

    void theBatchCorrectsEachPhotoWithItsOwnLens() {
        QFETCH(bool, fromEachPhoto);
        QVERIFY(WriteJpg(PathOf("a plain.jpg"), 600, 400));
        QVERIFY(QFile::copy(PathOf("a plain.jpg"), PathOf("b olympus.jpg")));
        QVERIFY(TagAsOlympus(PathOf("b olympus.jpg")));
        Load(PathOf("a plain.jpg"));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        const QString windowLens = LensCombo(*Window)->currentText();

        bool detectOffered = false;
        Questions.DialogAnswers.push_back([&](QDialog& dialog) {
            auto& batch = static_cast<BatchDialog&>(dialog);
            detectOffered = batch.DetectLensCheck->isChecked();
            batch.DetectLensCheck->setChecked(fromEachPhoto);
            batch.CopyMetadataCheck->setChecked(false);
            batch.RescaleCheck->setChecked(false);
            Questions.DialogAnswers.push_front(
                SaveWith([](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); }));
            QTest::mouseClick(batch.StartButton, Qt::LeftButton);
            WaitUntil([&batch] { return !batch.Running(); });
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return batch.result();
        });
        QTest::mouseClick(BatchButton(*Window), Qt::LeftButton);
        QVERIFY(detectOffered);
        const QByteArray plain = FileBytes(PathOf("Kelvaro/a plain.jpg"));
        const QByteArray olympus = FileBytes(PathOf("Kelvaro/b olympus.jpg"));
        QVERIFY(!plain.isEmpty() && !olympus.isEmpty());
        QCOMPARE(plain != olympus, fromEachPhoto);
        QCOMPARE(LensCombo(*Window)->currentText(), windowLens);  // the window's own choice is untouched
    }
};

QTEST_MAIN(LensFromPhotoTest)
#include "LensFromPhotoTest.moc"
