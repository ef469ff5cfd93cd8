// One photo, one result, whoever writes it: the window's "Process && save", the windowed
// batch and kelvaro-cli judge a damaged photo alike, choose the lens of a photo without
// EXIF alike, and cut the same automatic crop; and a batch with each photo's own lens
// gives each photo its own automatic frame. Real photos from the test data, the real
// kelvaro-cli.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "WrittenFiles.h"
#include "imageio/PhotoLoader.h"
#include "ui/batch/BatchDialog.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

const QString kData = QStringLiteral(KELVARO_TESTDATA_DIR);
const QString kCircular = kData + "/hemispheR/circular_coolpix4500+FC-E8_chestnut.jpg";   // EXIF, no lens
const QString kCircularBare = kData + "/hemispheR/circular_downward_D90-8-15.jpg";        // no EXIF
const QString kFullFrameBare = kData + "/hemispheR/fullframe_D90_Nikkor-10.5_beech.jpg";  // no EXIF
const QString kCameraPhoto = kData + "/debian-opencv-doc/examples/data/board.jpg";        // EXIF, no lens

struct CliRun {
    int ExitCode = -1;
    QString Said;  // standard error
};

CliRun RunCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(KELVARO_CLI), QStringList{"--metadata", "off"} + arguments);
    CliRun run;
    if (!cli.waitForFinished(120000)) return run;
    run.ExitCode = cli.exitCode();
    run.Said = QString::fromLocal8Bit(cli.readAllStandardError());
    return run;
}

QSize SizeOf(const QString& path) {
    const WrittenImage written = ReadBack(path);
    return {written.Width, written.Height};
}

// The decoded pixels, whatever metadata the file carries.
QByteArray PixelsOf(const QString& path) {
    const LoadedPhoto photo = LoadPhoto(path.toStdString());
    if (!photo.Ok()) return {};
    const ImageBuffer p = photo.Image.Pixels();
    QByteArray bytes;
    for (int r = 0; r < p.Height; ++r)
        bytes.append(reinterpret_cast<const char*>(p.Pixel(0, r)), qsizetype(p.Width) * p.BytesPerPixel);
    return bytes;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A JPG with 5 stray bytes before its quantisation tables: the decoder gets past them,
// the picture is whole, and it says so.
QByteArray WithJunkBeforeTables(QByteArray jpeg) {
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDB", 2), 2);
    return at < 0 ? QByteArray() : jpeg.insert(at, "junk!");
}

}  // namespace

class SameJobEverywhereTest : public WindowTest {
    Q_OBJECT

    // Folder holds the photos, and the batch's results in Kelvaro/; every other
    // result goes here, out of the batch's way.
    std::unique_ptr<QTemporaryDir> Outputs;

    QString OutputOf(const QString& name) const { return Outputs->filePath(name); }
    QString ResultOf(const QString& name) const { return PathOf("Kelvaro/" + name); }

    QStringList Messages() const {
        QStringList messages;
        for (const QString& asked : Questions.Asked)
            if (asked.startsWith("message ")) messages << asked.mid(8);
        return messages;
    }

    bool Copy(const QString& from, const QString& name) const { return QFile::copy(from, PathOf(name)); }

    void OpenAfter(const QString& path) {
        QVERIFY(Window->LoadPhotoFile(path));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
        QVERIFY(SettleRenders(*Window));
    }

    QString BatchSummary;  // the last batch's end, as its dialog showed it
    QString BatchProblems;

    // The batch over the open photo's folder, metadata off, each photo with its own lens
    // or with the window's, cut to the frame or whole.
    void RunBatch(bool ownLenses, bool cropped) {
        Questions.DialogAnswers.push_back([this, ownLenses, cropped](QDialog& dialog) {
            auto& batch = static_cast<BatchDialog&>(dialog);
            batch.CopyMetadataCheck->setChecked(false);
            batch.RescaleCheck->setChecked(false);
            batch.DetectLensCheck->setChecked(ownLenses);
            Questions.DialogAnswers.push_front(SaveWith([cropped](SaveChoicesDialog& save) {
                (cropped ? save.CroppedAreaRadio : save.EntireImageRadio)->setChecked(true);
            }));
            QTest::mouseClick(batch.StartButton, Qt::LeftButton);
            WaitUntil([&batch] { return !batch.Running(); });
            BatchSummary = batch.StatusLabel->text();
            BatchProblems = batch.ProblemList->toPlainText();
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return batch.result();
        });
        QTest::mouseClick(BatchButton(*Window), Qt::LeftButton);
    }

    void ChooseProjection(const QString& projection) {
        QRadioButton* radio = projection == "rectilinear"     ? RectilinearRadio(*Window)
                              : projection == "cylindrical-h" ? CylindricalHRadio(*Window)
                              : projection == "no-change"     ? NoChangeRadio(*Window)
                                                              : CylindricalVRadio(*Window);
        QTest::mouseClick(radio, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        for (const QString& photo : {kCircular, kCircularBare, kFullFrameBare, kCameraPhoto})
            if (!QFile::exists(photo)) QSKIP("the real test photos are not here");
    }

    void init() {
        Questions.Asked.clear();
        Outputs = std::make_unique<QTemporaryDir>();
        QVERIFY(RenewFolder() && Outputs->isValid());
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
        // The same settings as kelvaro-cli's defaults: a first start reads an all-zero
        // settings record, whose focal length the box raises to its 5 mm minimum.
        FocalBox(*Window)->setValue(18);
    }

    void cleanup() {
        Window.reset();
        QVERIFY(Questions.DialogAnswers.empty());
        Questions.FileAnswers.clear();
        Outputs.reset();
    }

    // A photo cut short (decoding stops at 60 % of its rows) is refused by all three with
    // kelvaro-cli's sentence; one whose picture is whole but damaged is written by all
    // three, each saying kelvaro-cli's warning, and the batch counts only what it wrote.
    void damagedPhotosAlike_data() {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("sentence");  // how the sentence after the photo's name starts
        QTest::newRow("decoding stopped: refused") << true << ": the picture is incomplete: decoding stopped ";
        QTest::newRow("whole but damaged: written with a warning")
            << false << ": the file is damaged (Corrupt JPEG data";
    }

    void damagedPhotosAlike() {
        QFETCH(bool, cut);
        QFETCH(QString, sentence);
        QFile real(kCircular);
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray bytes = real.readAll();
        const QString damaged = PathOf("damaged.jpg");
        QVERIFY(WriteBytes(damaged, cut ? bytes.left(bytes.size() * 6 / 10) : WithJunkBeforeTables(bytes)));
        QVERIFY(WriteJpg(PathOf("good.jpg"), 600, 400));

        const CliRun cli = RunCli({damaged, "-o", OutputOf("cli.jpg")});
        QCOMPARE(cli.ExitCode, cut ? 4 : 0);  // 4: refused for good, not worth a retry
        const qsizetype at = cli.Said.indexOf(damaged + sentence);
        QVERIFY2(at >= 0, qPrintable(cli.Said));
        const QString said = cli.Said.mid(at).trimmed();  // the sentence, from the photo's name on
        QCOMPARE(QFile::exists(OutputOf("cli.jpg")), !cut);

        // The single save: a photo refused is not even opened; one written says the warning.
        if (cut) {
            QVERIFY(!Window->LoadPhotoFile(damaged));
            QVERIFY2(Messages().size() == 1 && Messages()[0].endsWith(said), qPrintable(Messages().join('|')));
            Questions.Asked.clear();
        } else {
            OpenAfter(damaged);
            ProcessAndSaveAs(Questions, *Window, OutputOf("window.jpg"),
                             [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); });
            QVERIFY(QFile::exists(OutputOf("window.jpg")));
            QVERIFY2(StatusLabel(*Window)->toolTip().contains(said), qPrintable(StatusLabel(*Window)->toolTip()));
            QCOMPARE(PixelsOf(OutputOf("window.jpg")), PixelsOf(OutputOf("cli.jpg")));
            QVERIFY(QFile::remove(OutputOf("window.jpg")));
            Questions.Asked.clear();
        }

        OpenAfter(PathOf("good.jpg"));
        RunBatch(true, false);
        QVERIFY(Messages().isEmpty());
        if (cut) {
            QVERIFY2(BatchProblems.endsWith(said), qPrintable(BatchProblems));
            QVERIFY2(BatchSummary.startsWith("Batch done: 1 written, 0 skipped, 1 failed."), qPrintable(BatchSummary));
            QVERIFY(!QFile::exists(ResultOf("damaged.jpg")));
        } else {
            QVERIFY2(BatchSummary.startsWith("Batch done: 2 written, 0 skipped, 0 failed."), qPrintable(BatchSummary));
            QVERIFY2(BatchProblems.contains("Warning: " + said), qPrintable(BatchProblems));
            QCOMPARE(PixelsOf(ResultOf("damaged.jpg")), PixelsOf(OutputOf("cli.jpg")));
        }
    }

    // A photo without EXIF gets the lens its picture shows, whatever the photo before left
    // chosen: circular after full-frame, full-frame after circular, as kelvaro-cli chooses.
    void aPhotoWithoutExifGetsTheLensItsPictureShows() {
        QVERIFY(OptionsWindow(*Window)->DetectLensCheck->isChecked());  // on by default
        struct Step {
            QString Photo;
            int Lens;
        };
        for (const Step& step : {Step{kFullFrameBare, 1}, Step{kCircularBare, 2}, Step{kFullFrameBare, 1}}) {
            OpenAfter(step.Photo);
            QCOMPARE(LensCombo(*Window)->currentIndex() + 1, step.Lens);
            const CliRun cli = RunCli({"--verbose", step.Photo, "-o", OutputOf("cli.jpg")});
            QCOMPARE(cli.ExitCode, 0);
            QVERIFY2(cli.Said.contains("corrected with lens " + QString::number(step.Lens) + " "),
                     qPrintable(cli.Said));
        }
        // Chosen by hand before a photo without EXIF: the photo's picture still chooses.
        LensControls(*Window)->ChooseLens(9);
        OpenAfter(kCircularBare);
        QCOMPARE(LensCombo(*Window)->currentIndex() + 1, 2);
    }

    // "Auto" in the window frames the rectangle kelvaro-cli cuts by the same rule (--crop
    // inside with "Without empty areas", the default; --crop auto without it), and the
    // window's save of that frame is kelvaro-cli's result to the pixel.
    void automaticCropIsTheSameEverywhere_data() {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("projection");
        QTest::addColumn<bool>("inside");
        for (const QString& photo : {kCircular, kFullFrameBare, kCameraPhoto})
            for (const char* projection : {"rectilinear", "cylindrical-v", "cylindrical-h", "no-change"})
                for (const bool inside : {true, false})
                    if (inside || photo == kCircular)
                        QTest::newRow(qPrintable(QFileInfo(photo).baseName().left(20) + " " + projection +
                                                 (inside ? " inside" : " auto")))
                            << photo << QString(projection) << inside;
    }

    void automaticCropIsTheSameEverywhere() {
        QFETCH(QString, photo);
        QFETCH(QString, projection);
        QFETCH(bool, inside);
        QVERIFY(AutoCropCheck(*Window)->isChecked());  // on by default
        QVERIFY(CropInsideCheck(*Window)->isChecked());
        CropInsideCheck(*Window)->setChecked(inside);
        OpenAfter(photo);
        ChooseProjection(projection);
        if (projection == "no-change") ScaleRow(*Window)->SetValue(-20);
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
        QVERIFY(SettleRenders(*Window));

        QStringList options = {"--crop", inside ? "inside" : "auto", "--projection", projection};
        if (projection == "no-change")
            options << "--scale"
                    << "-20";
        const CliRun cli = RunCli(options + QStringList{photo, "-o", OutputOf("cli.jpg")});
        QVERIFY2(cli.ExitCode == 0, qPrintable(cli.Said));

        const CropRect frame = Window->CurrentFramePart();
        QCOMPARE(QSize(frame.Right - frame.Left, frame.Bottom - frame.Top), SizeOf(OutputOf("cli.jpg")));
        ProcessAndSaveAs(Questions, *Window, OutputOf("window.jpg"),
                         [](SaveChoicesDialog& save) { save.CroppedAreaRadio->setChecked(true); });
        QCOMPARE(SizeOf(OutputOf("window.jpg")), SizeOf(OutputOf("cli.jpg")));
        QVERIFY(PixelsOf(OutputOf("window.jpg")) == PixelsOf(OutputOf("cli.jpg")));
    }

    // With each photo's own lens, a full-frame photo after a circular one in the window
    // gets its own automatic frame, not the circular photo's: each result is what
    // kelvaro-cli --crop inside gives for that photo alone.
    void aBatchWithOwnLensesGivesEachPhotoItsOwnFrame() {
        QVERIFY(Copy(kCircular, "a_circular.jpg"));
        QVERIFY(Copy(kFullFrameBare, "b_fullframe.jpg"));
        OpenAfter(PathOf("a_circular.jpg"));
        QCOMPARE(LensCombo(*Window)->currentIndex() + 1, 2);
        RunBatch(true, true);
        QVERIFY2(Messages().isEmpty() && BatchSummary == "Batch done: 2 written, 0 skipped, 0 failed.",
                 qPrintable(BatchSummary + '|' + Messages().join('|')));
        for (const QString name : {"a_circular.jpg", "b_fullframe.jpg"}) {
            const CliRun cli = RunCli({"--crop", "inside", PathOf(name), "-o", OutputOf("cli_" + name)});
            QVERIFY2(cli.ExitCode == 0, qPrintable(cli.Said));
            QCOMPARE(SizeOf(ResultOf(name)), SizeOf(OutputOf("cli_" + name)));
            QVERIFY2(PixelsOf(ResultOf(name)) == PixelsOf(OutputOf("cli_" + name)), qPrintable(name));
        }
    }
};

QTEST_MAIN(SameJobEverywhereTest)
#include "SameJobEverywhereTest.moc"
