// "Batch processing" with real files: the folder scan by the photo's family,
// the dialog and its OK guard, and runs over folders the test makes: a broken
// file in the middle, Cancel while a file renders, the whole picture or the
// crop frame's share with or without rescaling, 16-bit TIFF results, the
// metadata copy with the real exiftool, an output folder that cannot be made,
// and the main window's photo and preview left as they were.

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "WrittenFiles.h"
#include "engine/Render.h"
#include "pixels/FrameFractions.h"
#include "imageio/PhotoLoader.h"
#include "ui/batch/BatchFolderScan.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/batch/BatchDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

QByteArray PixelHash(const Bitmap& image) {
    const ImageBuffer p = image.Pixels();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int r = 0; r < p.Height; ++r)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(p.Bits) + std::ptrdiff_t(r) * p.Pitch,
                                    qsizetype(p.Width) * p.BytesPerPixel));
    return hash.result();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QSize SizeOf(const QString& path) {
    const WrittenImage written = ReadBack(path);
    return {written.Width, written.Height};
}

QString ExifMake(const QString& file) {
    QProcess tool;
    tool.start(QString::fromStdString(FindExifTool()), {"-s3", "-f", "-Make", file});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// What the window knows of the loaded photo and its lens, which a batch must leave alone.
struct EngineView {
    const std::uint8_t* PhotoBits;
    int PhotoWidth, PhotoHeight, LensIndex, CameraIndex;
    float HalfAngleH, HalfAngleV;
    int DisplayLeft, DisplayTop, DisplayRight, DisplayBottom;

    explicit EngineView(const MainWindow& f)
        : PhotoBits(f.Document().Pixels().Bits),
          PhotoWidth(f.Document().Width()),
          PhotoHeight(f.Document().Height()),
          LensIndex(f.Lens().LensIndex),
          CameraIndex(f.Lens().CameraIndex),
          HalfAngleH(f.Lens().HalfAngleH),
          HalfAngleV(f.Lens().HalfAngleV),
          DisplayLeft(f.Document().DisplayRect.Left),
          DisplayTop(f.Document().DisplayRect.Top),
          DisplayRight(f.Document().DisplayRect.Right),
          DisplayBottom(f.Document().DisplayRect.Bottom) {}

    bool operator==(const EngineView&) const = default;
};

}  // namespace

class BatchProcessingTest : public WindowTest {
    Q_OBJECT

    QString ResultOf(const QString& name) const { return PathOf("Kelvaro/" + name); }

    void OpenAfter(const QString& name) {
        QVERIFY(Window->LoadPhotoFile(PathOf(name)));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(BatchButton(*Window)->isEnabled());
    }

    QStringList Messages() const {
        QStringList messages;
        for (const QString& asked : Questions.Asked)
            if (asked.startsWith("message ")) messages << asked.mid(8);
        return messages;
    }

    // What the dialog showed once the last run had ended, before it was closed.
    struct RunEnd {
        QString Summary;
        QString Problems;
        BatchDialog::RunCounts Counts;
        QString Report;
        bool StayedOpen = false;
    };
    RunEnd Ended;

    // Presses the batch button; `inDialog` sees the dialog as it opens, may change its
    // choices, and says whether to go on with OK, whose save dialog `choose` answers.
    // The run's end is read off the dialog, which is then closed.
    void RunBatch(std::function<bool(BatchDialog&)> inDialog, std::function<void(SaveChoicesDialog&)> choose = {}) {
        Questions.DialogAnswers.push_back([this, inDialog, choose](QDialog& dialog) {
            auto& batch = static_cast<BatchDialog&>(dialog);
            if (!inDialog(batch)) return batch.result();
            Questions.DialogAnswers.push_front(SaveWith(choose));
            QTest::mouseClick(batch.StartButton, Qt::LeftButton);
            WaitUntil([&batch] { return !batch.Running(); });
            Ended = {batch.StatusLabel->text(),
                     batch.ProblemList->isVisible() ? batch.ProblemList->toPlainText() : QString(), batch.LastRun(),
                     batch.ProblemReport(), batch.isVisible()};
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return batch.result();
        });
        QTest::mouseClick(BatchButton(*Window), Qt::LeftButton);
    }

    // A run with the metadata copy off and the choices given.
    void RunWith(bool rescale, std::function<void(SaveChoicesDialog&)> choose,
                 std::function<void(BatchDialog&)> alsoInDialog = {}) {
        RunBatch(
            [rescale, alsoInDialog](BatchDialog& batch) {
                batch.CopyMetadataCheck->setChecked(false);
                batch.RescaleCheck->setChecked(rescale);
                if (alsoInDialog) alsoInDialog(batch);
                return true;
            },
            std::move(choose));
    }

    // Runs the batch on the entire image of each photo and clicks Cancel the first
    // time `now` holds; true when it did.
    bool RunCancellingWhen(const std::function<bool(BatchDialog&)>& now) {
        QTimer watch;
        watch.setInterval(0);
        bool clicked = false;
        connect(&watch, &QTimer::timeout, this, [&] {
            BatchDialog& batch = *BatchWindow(*Window);
            if (clicked || !now(batch)) return;
            clicked = true;
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
        });
        watch.start();
        RunWith(false, [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); });
        watch.stop();
        return clicked;
    }

    QStringList Results(const QString& folder = "Kelvaro") const {
        return QDir(PathOf(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() {
        Questions.Asked.clear();
        QVERIFY(RenewFolder());  // each test's scan sees only its own photos
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
    }

    void cleanup() {
        Window.reset();
        QVERIFY(Questions.DialogAnswers.empty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Only the eight exact extension forms choose a family; within it the
    // search ignores letter case, and .jpeg names follow all .jpg names.
    void scanListsThePhotosFamily_data() {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QStringList>("listed");
        const QStringList jpgFamily{"IMG.JPG", "mixed.Jpg", "photo.JPG", "photo.jpg", "x.jpeg", "Y.JPEG"};
        QTest::newRow("upper-case JPG") << "IMG.JPG" << jpgFamily;
        QTest::newRow("jpeg finds the jpg names too") << "x.jpeg" << jpgFamily;
        QTest::newRow("mixed case finds nothing") << "mixed.Jpg" << QStringList{};
        QTest::newRow("TIFF family") << "b.TIFF" << QStringList{"a.tif", "c.TIF", "b.TIFF", "d.tiff"};
        QTest::newRow("no extension") << "scan" << QStringList{};
    }

    void scanListsThePhotosFamily() {
        QFETCH(QString, photo);
        QFETCH(QStringList, listed);
        for (const char* name : {"IMG.JPG", "mixed.Jpg", "photo.JPG", "photo.jpg", "x.jpeg", "Y.JPEG", "a.tif",
                                 "b.TIFF", "c.TIF", "d.tiff", "scan", "notes.txt", "z.jpg.bak", "e.tifx"})
            QVERIFY(WriteBytes(PathOf(name), "x"));
        QVERIFY(QDir(Folder.path()).mkdir("Kelvaro"));
        QVERIFY(WriteBytes(PathOf("Kelvaro/old.jpg"), "x"));

        const BatchFolder found = ScanBatchFolder(PathOf(photo));
        QCOMPARE(found.FileList, listed);
        QCOMPARE(found.InputFolder, Folder.path() + "/");
        QCOMPARE(found.OutputFolder, Folder.path() + "/Kelvaro/");
    }

    // The queue as the scan fills it, photos and folders added from anywhere (each once),
    // OK enabled with a hint whenever there is something to do, and the ways out that
    // must change nothing.
    void theQueueTakesPhotosAndFolders() {
        QVERIFY(WriteJpg(PathOf("IMG.JPG"), 300, 200));
        QVERIFY(WriteJpg(PathOf("two.jpeg"), 300, 200));
        QVERIFY(QDir(Folder.path()).mkpath("shoot2/deeper"));
        for (const char* name : {"shoot2/b.jpg", "shoot2/A.TIF", "shoot2/deeper/c.jpg"})
            QVERIFY(WriteJpg(PathOf(name), 300, 200));
        QVERIFY(WriteBytes(PathOf("shoot2/notes.txt"), "x"));
        OpenAfter("IMG.JPG");

        QStringList queued, afterAdding, afterRemoving;
        QString count, hint, chooserFolder;
        bool okAtStart = false;
        Questions.FileAnswers.push_back(PathOf("shoot2/b.jpg") + "\n" + PathOf("two.jpeg"));
        Questions.FileAnswers.push_back(PathOf("shoot2"));
        RunBatch([&](BatchDialog& batch) {
            queued = batch.Queue();
            count = batch.FileCountLabel->text();
            okAtStart = batch.StartButton->isEnabled();
            hint = batch.StartButton->toolTip();
            QTest::mouseClick(batch.AddPhotosButton, Qt::LeftButton);
            chooserFolder = Questions.OpenFolder;
            QTest::mouseClick(batch.AddFolderButton, Qt::LeftButton);
            afterAdding = batch.Queue();
            batch.PhotoList->item(0)->setSelected(true);
            batch.PhotoList->item(3)->setSelected(true);
            QTest::mouseClick(batch.RemoveButton, Qt::LeftButton);
            afterRemoving = batch.Queue();
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return false;
        });
        QCOMPARE(queued, QStringList({PathOf("IMG.JPG"), PathOf("two.jpeg")}));
        QCOMPARE(count, QString("2 photos to correct"));
        QVERIFY(okAtStart);
        QVERIFY2(hint.startsWith("Corrects every photo"), qPrintable(hint));
        QCOMPARE(chooserFolder, Folder.path());
        // The folder's photos of both kinds, not its sub-folder's; a photo already queued once.
        QCOMPARE(afterAdding,
                 QStringList({PathOf("IMG.JPG"), PathOf("two.jpeg"), PathOf("shoot2/b.jpg"), PathOf("shoot2/A.TIF")}));
        QCOMPARE(afterRemoving, QStringList({PathOf("two.jpeg"), PathOf("shoot2/b.jpg")}));
        QVERIFY(BatchWindow(*Window)->isHidden());
        QCOMPARE(BatchWindow(*Window)->Answered(), DialogAnswer::Cancelled);
        QVERIFY(BatchWindow(*Window)->Queue().isEmpty());

        // Cancel in the save dialog: the batch dialog stays, nothing is made.
        bool stillOpen = false;
        RunBatch([&](BatchDialog& batch) {
            Questions.DialogAnswers.push_front([](QDialog& save) {
                QTest::mouseClick(static_cast<SaveChoicesDialog&>(save).CancelButton, Qt::LeftButton);
                return save.result();
            });
            QTest::mouseClick(batch.StartButton, Qt::LeftButton);
            WaitUntil([&batch] { return !batch.Running(); });
            stillOpen = batch.isVisible() && batch.StartButton->isEnabled();
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return false;
        });
        QVERIFY(stillOpen);
        QCOMPARE(Questions.Asked.filter("dialog Process and save image").size(), 1);
        QVERIFY(!QFile::exists(PathOf("Kelvaro")));
        QVERIFY(Messages().isEmpty());
    }

    // Where, in which format and under which name: each choice as the file names show it,
    // a pattern that would give every result one name refused before anything starts, the
    // choices remembered for the next batch, and results that exist left alone when asked.
    void outputFolderFormatNamesAndSkipping() {
        QVERIFY(WriteJpg(PathOf("a.jpg"), 300, 200));
        Bitmap tiff = TwoColourPicture(300, 200);
        QVERIFY(SaveImage(tiff, PathOf("b.TIF").toStdString(), TiffSaveFlags(true)).Ok());
        OpenAfter("a.jpg");
        QVERIFY(Questions.Asked.filter("open several").isEmpty());
        Questions.FileAnswers.push_back(PathOf("b.TIF"));
        const QString out = PathOf("out/deeper");  // made with the folders above it

        bool okWithoutStem = true, bothPanels = false;
        QString refusedHint, example;
        RunWith(
            false,
            [&](SaveChoicesDialog& save) {
                bothPanels = save.JpgPanel->isVisible() && save.TiffPanel->isVisible();
                save.EntireImageRadio->setChecked(true);
            },
            [&](BatchDialog& batch) {
                QTest::mouseClick(batch.AddPhotosButton, Qt::LeftButton);
                batch.ChosenFolderRadio->setChecked(true);
                batch.OutputFolderEdit->setText(out);
                batch.NamingCombo->setCurrentIndex(1);
                batch.PatternEdit->setText("kv");
                okWithoutStem = batch.StartButton->isEnabled();
                refusedHint = batch.StartButton->toolTip();
                batch.PatternEdit->setText("{stem}_kv");
                example = batch.ExampleLabel->text();
            });
        QVERIFY(!okWithoutStem);
        QVERIFY2(refusedHint.contains("{stem}"), qPrintable(refusedHint));
        QCOMPARE(example, QString("e.g. a_kv.jpg"));
        QVERIFY(bothPanels);
        QCOMPARE(Ended.Summary, QString("Batch done: 2 written, 0 skipped, 0 failed."));
        QCOMPARE(Results("out/deeper"), QStringList({"a_kv.jpg", "b_kv.TIF"}));
        QCOMPARE(int(ReadBack(out + "/b_kv.TIF").Format), int(FIF_TIFF));

        // The next batch opens as this one was left; TIFF for all, the existing result skipped.
        const QByteArray older = FileBytes(out + "/a_kv.jpg");
        QVERIFY(QFile::remove(out + "/b_kv.TIF"));
        BatchOutput reopened;
        RunWith(
            false, [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); },
            [&](BatchDialog& batch) {
                reopened = batch.OutputChoices();
                batch.FormatCombo->setCurrentIndex(int(BatchFormat::Jpg));
                batch.SkipExistingCheck->setChecked(true);
            });
        QVERIFY(!reopened.BesidePhotos && reopened.Folder == out && reopened.NamedByPattern &&
                reopened.Pattern == "{stem}_kv" && reopened.Format == BatchFormat::AsPhoto);
        QCOMPARE(Ended.Summary, QString("Batch done: 0 written, 1 skipped, 0 failed."));
        QCOMPARE(FileBytes(out + "/a_kv.jpg"), older);
        QVERIFY(Messages().isEmpty());
    }

    // Two photos of one name from two folders into one folder: the first keeps the name,
    // the other is refused and listed, and the run goes on.
    void twoPhotosOfOneNameIntoOneFolder() {
        QVERIFY(QDir(Folder.path()).mkpath("cam2"));
        QVERIFY(WriteJpg(PathOf("DSC_0001.JPG"), 300, 200));
        QVERIFY(WriteJpg(PathOf("cam2/DSC_0001.JPG"), 300, 200));
        OpenAfter("DSC_0001.JPG");
        Questions.FileAnswers.push_back(PathOf("cam2"));
        RunWith(
            false, [](SaveChoicesDialog&) {},
            [&](BatchDialog& batch) {
                QTest::mouseClick(batch.AddFolderButton, Qt::LeftButton);
                batch.ChosenFolderRadio->setChecked(true);
                batch.OutputFolderEdit->setText(PathOf("all"));
            });
        QCOMPARE(Ended.Summary.left(43), QString("Batch done: 1 written, 0 skipped, 1 failed."));
        QVERIFY2(Ended.Problems.startsWith(PathOf("cam2/DSC_0001.JPG") + ": "), qPrintable(Ended.Problems));
        QCOMPARE(Results("all"), QStringList({"DSC_0001.JPG", "kelvaro-batch-problems.txt"}));
    }

    // A photo whose extension is written .Jpg finds nothing, and OK cannot start a run on nothing.
    void anEmptyListRunsNothing() {
        QVERIFY(WriteJpg(PathOf("mixed.Jpg"), 300, 200));
        QVERIFY(WriteJpg(PathOf("other.jpg"), 300, 200));
        OpenAfter("mixed.Jpg");
        QString files, hint;
        bool ok = true;
        RunBatch([&](BatchDialog& batch) {
            files = batch.FileCountLabel->text();
            ok = batch.StartButton->isEnabled();
            hint = batch.StartButton->toolTip();
            batch.RunBatch();
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return false;
        });
        QCOMPARE(files, QString("0 photos to correct"));
        QVERIFY(!ok);
        QCOMPARE(hint, QString("Add photos or a folder to the list first"));
        QCOMPARE(Questions.Asked.filter("dialog").size(), 1);  // the batch dialog only
        QVERIFY(!QFile::exists(PathOf("Kelvaro")));
    }

    // The broken file is reported with its name and reason and skipped; the
    // others are written, an older result replaced; the inputs, the loaded
    // photo, the engine's view of it and its preview stay as they were.
    // A photo whose decoding stopped before its last rows is refused here as everywhere.
    void anIncompletePhotoIsRefusedAndTheRunGoesOn() {
        QVERIFY(WriteJpg(PathOf("a.jpg"), 600, 400));
        QVERIFY(WriteJpg(PathOf("b.jpg"), 600, 400));
        QVERIFY(
            WriteBytes(PathOf("b.jpg"), FileBytes(PathOf("b.jpg")).left(FileBytes(PathOf("b.jpg")).size() * 6 / 10)));
        OpenAfter("a.jpg");
        RunWith(true, [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); });
        QVERIFY(Messages().isEmpty());
        QVERIFY2(Ended.Problems.contains(PathOf("b.jpg") + ": the picture is incomplete"), qPrintable(Ended.Problems));
        QCOMPARE(Results(), QStringList({"a.jpg", "kelvaro-batch-problems.txt"}));
    }

    void aBrokenFileIsReportedAndTheRunGoesOn() {
        QVERIFY(WriteJpg(PathOf("a.jpg"), 600, 400));
        QVERIFY(WriteBytes(PathOf("b.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not a photo", 17).repeated(30)));
        QVERIFY(WriteJpg(PathOf("c.jpg"), 300, 450));
        QVERIFY(QDir(Folder.path()).mkdir("Kelvaro"));
        QVERIFY(WriteBytes(ResultOf("c.jpg"), "an older result"));
        QMap<QString, QByteArray> inputs;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) inputs[name] = FileBytes(PathOf(name));
        OpenAfter("a.jpg");
        const QImage preview = Window->AfterPicture().copy();
        const QByteArray photo = PixelHash(Window->Document().Photo);
        const EngineView engine(*Window);
        const std::string saved = Window->Document().SavedSignature;

        RunWith(true, [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); });

        // No box stalls the run: the problem is listed, counted, and saved beside the results.
        QVERIFY(Messages().isEmpty());
        QVERIFY(Ended.StayedOpen);
        const QString report = ResultOf("kelvaro-batch-problems.txt");
        QCOMPARE(
            Ended.Summary,
            "Batch done: 2 written, 0 skipped, 1 failed. The problems are listed above and saved in " + report + ".");
        QVERIFY2(Ended.Problems.startsWith(PathOf("b.jpg") + ":"), qPrintable(Ended.Problems));
        QCOMPARE(Ended.Report, report);
        const QString reportText = QString::fromUtf8(FileBytes(report));
        QVERIFY2(reportText.contains(Ended.Problems) && reportText.contains("2 written"), qPrintable(reportText));
        QCOMPARE(Results(), QStringList({"a.jpg", "c.jpg", "kelvaro-batch-problems.txt"}));
        QCOMPARE(SizeOf(ResultOf("a.jpg")), QSize(600, 400));
        QCOMPARE(SizeOf(ResultOf("c.jpg")), QSize(300, 450));
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) QCOMPARE(FileBytes(PathOf(it.key())), it.value());

        QVERIFY(BatchWindow(*Window)->isHidden());
        QCOMPARE(StatusLabel(*Window)->text(), QString("Batch done"));
        QVERIFY(ProgressBar(*Window)->isHidden());
        QVERIFY(Window->Activity() == WindowActivity::Idle && !BatchWindow(*Window)->Running());
        QCOMPARE(Window->AfterPicture(), preview);
        QCOMPARE(PixelHash(Window->Document().Photo), photo);
        QVERIFY(EngineView(*Window) == engine);
        QCOMPARE(Window->Document().SavedSignature, saved);
        // The preview rendered again from the engine as the run left it is the same picture.
        Window->Document().RenderPending = true;
        Window->RefreshPreview();
        QCOMPARE(Window->AfterPicture(), preview);
    }

    // Cancel while a file renders stops that file too (no result, not even a part), and
    // the run: the dialog then shows the counts, "Stopping..." gone.
    void cancelStopsTheFileInProgress_data() {
        QTest::addColumn<int>("cancelDuring");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("first of three") << 1 << QStringList{};
        QTest::newRow("last of three") << 3 << QStringList{"a.jpg", "b.jpg"};
    }

    void cancelStopsTheFileInProgress() {
        QFETCH(int, cancelDuring);
        QFETCH(QStringList, written);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) QVERIFY(WriteJpg(PathOf(name), 1200, 800));
        OpenAfter("a.jpg");

        // Cancel once the wanted file's render has begun.
        const QString during = QString("Processing file %1 of 3").arg(cancelDuring);
        const bool clicked = RunCancellingWhen([&](BatchDialog& batch) {
            return batch.StatusLabel->text() == during && StatusLabel(*Window)->text() == "Processing....";
        });

        QVERIFY(clicked);
        QVERIFY(Messages().isEmpty());
        QCOMPARE(Ended.Summary, QString("Batch stopped: %1 written, 0 skipped, 0 failed, %2 not done.")
                                    .arg(written.size())
                                    .arg(3 - written.size()));
        QCOMPARE(Results(), written);
        QVERIFY(BatchWindow(*Window)->isHidden());
        QVERIFY(!BatchWindow(*Window)->Running());
        QCOMPARE(StatusLabel(*Window)->text(), QString("Batch aborted"));
    }

    // Cancel heard as file 2 of 4 is announced, before its photo is decoded:
    // file 1 stays written, files 2 to 4 are never begun.
    void cancelBeforeAFileBeginsStartsNoFurtherFile() {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) QVERIFY(WriteJpg(PathOf(name), 600, 400));
        OpenAfter("a.jpg");
        const bool clicked =
            RunCancellingWhen([](BatchDialog& batch) { return batch.StatusLabel->text() == "Processing file 2 of 4"; });

        QVERIFY(clicked);
        QCOMPARE(Ended.Summary, QString("Batch stopped: 1 written, 0 skipped, 0 failed, 3 not done."));
        QCOMPARE(Results(), QStringList{"a.jpg"});
        QCOMPARE(StatusLabel(*Window)->text(), QString("Batch aborted"));
    }

    // Files of other sizes and shapes than the loaded photo: the crop frame is
    // applied in proportion to each, and rescaling brings each back to its own size.
    void resultSizesFollowAreaAndRescale_data() {
        QTest::addColumn<bool>("crop");
        QTest::addColumn<bool>("rescale");
        QTest::newRow("entire image, rescaled") << false << true;
        QTest::newRow("cropped area, not rescaled") << true << false;
        QTest::newRow("cropped area, rescaled") << true << true;
    }

    void resultSizesFollowAreaAndRescale() {
        QFETCH(bool, crop);
        QFETCH(bool, rescale);
        const QMap<QString, QSize> sizes{{"a.jpg", {600, 400}}, {"p.jpg", {300, 450}}, {"s.jpg", {450, 300}}};
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QVERIFY(WriteJpg(PathOf(it.key()), it.value().width(), it.value().height()));
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);  // the frame stays where the test puts it
        OpenAfter("a.jpg");
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(150, 0));
        Drag(CropBar(*Window, "Top"), QPoint(100, 4), QPoint(0, 80));
        Drag(CropBar(*Window, "Right"), QPoint(4, 100), QPoint(-100, 0));
        // The frame as fractions of the loaded photo, cut from each photo of the batch.
        const FrameFractions frame = FrameOf(Window->CurrentFramePart(), 600, 400);

        // The single save of the loaded photo with the same choices: the same
        // pixels under the same quality make the same JPG.
        QTemporaryDir elsewhere;
        const QString single = elsewhere.filePath("single.jpg");
        Window->UseExifTool("");
        ProcessAndSaveAs(Questions, *Window, single, [crop](SaveChoicesDialog& save) {
            (crop ? save.CroppedAreaRadio : save.EntireImageRadio)->setChecked(true);
        });
        Questions.Asked.clear();

        RunWith(rescale, [crop](SaveChoicesDialog& save) {
            (crop ? save.CroppedAreaRadio : save.EntireImageRadio)->setChecked(true);
        });
        QCOMPARE(Ended.Summary, QString("Batch done: 3 written, 0 skipped, 0 failed."));
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
            const QSize own = it.value();
            const CropRect c = FrameCrop(frame, own.width(), own.height());
            const QSize cut(c.Right - c.Left, c.Bottom - c.Top);
            const QSize written = SizeOf(ResultOf(it.key()));
            if (!crop) {
                QCOMPARE(written, own);
            } else if (!rescale) {
                QCOMPARE(written, cut);
            } else {
                // As large as fits in the photo's own size, in the frame's proportions.
                QVERIFY(written.width() == own.width() || written.height() == own.height());
                QVERIFY(written.width() <= own.width() && written.height() <= own.height());
                QVERIFY2(std::abs(double(written.width()) / written.height() - double(cut.width()) / cut.height()) <
                             1.0 / std::min(written.width(), written.height()) * 2,
                         qPrintable(QString("%1 x %2").arg(written.width()).arg(written.height())));
            }
            if (crop) QVERIFY(c.Right - c.Left < own.width() * 3 / 4);  // the frame really cuts
        }
        if (!(crop && rescale)) QCOMPARE(FileBytes(ResultOf("a.jpg")), FileBytes(single));
    }

    // A TIFF batch writes the chosen depth and compression whatever the inputs hold.
    void tiffBatchWritesTheChosenDepth_data() {
        QTest::addColumn<bool>("sixteen");
        QTest::addColumn<bool>("lzw");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::newRow("16 bits from 8-bit inputs, LZW") << true << true << 48;
        QTest::newRow("8 bits, no compression") << false << false << 24;
    }

    void tiffBatchWritesTheChosenDepth() {
        QFETCH(bool, sixteen);
        QFETCH(bool, lzw);
        QFETCH(int, bitsPerPixel);
        for (const char* name : {"t1.tif", "t2.TIFF"}) {
            Bitmap eight = TwoColourPicture(400, 300);
            QVERIFY(SaveImage(eight, PathOf(name).toStdString(), TiffSaveFlags(true)).Ok());
        }
        QVERIFY(WriteJpg(PathOf("other.jpg"), 400, 300));
        OpenAfter("t1.tif");
        bool tiffShown = false;
        RunWith(true, [&](SaveChoicesDialog& save) {
            tiffShown = save.TiffPanel->isVisible();
            save.EntireImageRadio->setChecked(true);
            (sixteen ? save.Bits16Radio : save.Bits8Radio)->setChecked(true);
            (lzw ? save.LzwRadio : save.NoCompressionRadio)->setChecked(true);
        });
        QVERIFY(tiffShown);
        QCOMPARE(Ended.Summary, QString("Batch done: 2 written, 0 skipped, 0 failed."));
        QCOMPARE(Results(), QStringList({"t1.tif", "t2.TIFF"}));
        for (const char* name : {"t1.tif", "t2.TIFF"}) {
            const WrittenImage written = ReadBack(ResultOf(name));
            QCOMPARE(int(written.Format), int(FIF_TIFF));
            QCOMPARE(written.BitsPerPixel, bitsPerPixel);
            const qint64 raw = qint64(written.Width) * written.Height * bitsPerPixel / 8;
            QVERIFY2(lzw ? written.Bytes < raw * 3 / 4 : written.Bytes >= raw,
                     qPrintable(QString::number(written.Bytes)));
        }
    }

    void metadataIsCopiedPerFileOnlyWhenAsked_data() {
        QTest::addColumn<bool>("copy");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }

    void metadataIsCopiedPerFileOnlyWhenAsked() {
        QFETCH(bool, copy);
        if (FindExifTool().empty()) QSKIP("exiftool is not installed");
        const QStringList names{"m1.jpg", "m2.jpg"};
        for (const QString& name : names) {
            QVERIFY(WriteJpg(PathOf(name), 300, 200));
            QCOMPARE(QProcess::execute(QString::fromStdString(FindExifTool()),
                                       {"-q", "-overwrite_original", "-Make=Cam " + name, PathOf(name)}),
                     0);
        }
        OpenAfter("m1.jpg");
        RunBatch([copy](BatchDialog& batch) {
            batch.CopyMetadataCheck->setChecked(copy);
            return true;
        });
        for (const QString& name : names) QCOMPARE(ExifMake(ResultOf(name)), copy ? "Cam " + name : QString("-"));
        QCOMPARE(Ended.Summary, QString("Batch done: 2 written, 0 skipped, 0 failed."));
    }

    // Without a working ExifTool every result is still written, and the end of the run says so once.
    void aFailedMetadataCopyIsToldAtTheEnd() {
        for (const char* name : {"n1.jpg", "n2.jpg"}) QVERIFY(WriteJpg(PathOf(name), 300, 200));
        OpenAfter("n1.jpg");
        Window->UseExifTool("");
        RunBatch([](BatchDialog& batch) {
            batch.CopyMetadataCheck->setChecked(true);
            return true;
        });
        QCOMPARE(Results(), QStringList({"kelvaro-batch-problems.txt", "n1.jpg", "n2.jpg"}));
        QVERIFY(Messages().isEmpty());
        QVERIFY(Ended.Summary.startsWith("Batch done: 2 written, 0 skipped, 0 failed."));
        QVERIFY2(Ended.Problems.startsWith("Warning: Metadata not copied to " + ResultOf("n1.jpg") + ": exiftool"),
                 qPrintable(Ended.Problems));
    }

    // A file where the output folder should be: each photo meant for it is listed with the
    // reason, nothing else is made, and the dialog stays for another choice.
    void anOutputFolderThatCannotBeMadeIsReported() {
        QVERIFY(WriteJpg(PathOf("a.jpg"), 300, 200));
        QVERIFY(WriteBytes(PathOf("Kelvaro"), "a file, not a folder"));
        OpenAfter("a.jpg");
        RunWith(false, [](SaveChoicesDialog&) {});
        QVERIFY(Ended.StayedOpen);
        QVERIFY(Messages().isEmpty());
        QCOMPARE(Ended.Summary, QString("Batch done: 0 written, 0 skipped, 1 failed. The problems are listed above."));
        QVERIFY2(Ended.Problems.startsWith(PathOf("a.jpg") + ": the output folder " + PathOf("Kelvaro") +
                                           " could not be created"),
                 qPrintable(Ended.Problems));
        QCOMPARE(FileBytes(PathOf("Kelvaro")), QByteArray("a file, not a folder"));
    }

    // Real camera files, and the two whose metadata blocks crash FreeImage (the
    // TIFF under a JPG name, so that the batch takes it): the decode helper reads
    // their pixels without those blocks and every file converts.
    void realPhotosAndTheFilesThatCrashFreeImage() {
        const QString data = QStringLiteral(KELVARO_TESTDATA_DIR);
        const QStringList real{data + "/hemispheR/circular_coolpix4500+FC-E8_chestnut.jpg",
                               data + "/hemispheR/fullframe_D90_Nikkor-10.5_beech.jpg",
                               data + "/pillow/truncated_exif_dpi.jpg", data + "/exiftool/ExifTool.tif"};
        for (const QString& file : real)
            if (!QFile::exists(file)) QSKIP("the real test photos are not here");
        for (const QString& file : real.mid(0, 3)) QVERIFY(QFile::copy(file, PathOf(QFileInfo(file).fileName())));
        QVERIFY(QFile::copy(real[3], PathOf("crashing.jpg")));
        OpenAfter("fullframe_D90_Nikkor-10.5_beech.jpg");
        RunWith(true, [](SaveChoicesDialog& save) { save.CroppedAreaRadio->setChecked(true); });

        QVERIFY(Messages().isEmpty());
        QVERIFY2(Ended.Summary.startsWith("Batch done: 4 written, 0 skipped, 0 failed."), qPrintable(Ended.Summary));
        // Rescaled in each frame's proportions: one side meets the photo's own, the other
        // fits inside it.
        for (const auto& [name, own] :
             {std::pair{QString("circular_coolpix4500+FC-E8_chestnut.jpg"), QSize(2272, 1704)},
              std::pair{QString("fullframe_D90_Nikkor-10.5_beech.jpg"), QSize(2144, 1424)}}) {
            const QSize written = SizeOf(ResultOf(name));
            QVERIFY2((written.width() == own.width() && written.height() < own.height()) ||
                         (written.height() == own.height() && written.width() < own.width()),
                     qPrintable(QString("%1: %2 x %3").arg(name).arg(written.width()).arg(written.height())));
        }
        QVERIFY(QFile::exists(ResultOf("truncated_exif_dpi.jpg")));
        QVERIFY(QFile::exists(ResultOf("crashing.jpg")));
    }
};

QTEST_MAIN(BatchProcessingTest)
#include "BatchProcessingTest.moc"
