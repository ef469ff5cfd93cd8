// "Process && save" with real files: the proposed name and the save chooser,
// the save dialog's start values, what lands in the file (format, size, depth,
// compression, quality), the whole picture or the crop frame's part, the
// progress during the render, and writes that must not happen or that fail.

#include <sys/resource.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <cmath>
#include <csignal>
#include <memory>
#include <unistd.h>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "WrittenFiles.h"
#include "engine/Render.h"
#include "imageio/PhotoLoader.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/SaveNaming.h"
#include "ui/dialogs/OptionsDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

// Makes every write past `bytes` fail with "File too large", as a full disk would.
class FileSizeLimit {
public:
    // Keeps the current limits for restoring later, and ignores SIGXFSZ, so a write past the limit
    // fails with EFBIG instead of the signal ending the process; only the soft limit is lowered
    // and the hard limit stays.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Saved);
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, Saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor: the old limits first, then the old SIGXFSZ disposition, so a write
    // that is still over the limit cannot raise the signal.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, PreviousHandler);
    }

private:
    // Both the soft and the hard limit in force before, as getrlimit returned them.
    rlimit Saved{};
    // The SIGXFSZ disposition std::signal returned, put back by the destructor.
    void (*PreviousHandler)(int) = nullptr;
};

// Counts what the progress bar shows and how often it is painted while it moves.
class ProgressWatch : public QObject {
public:
    // valueChanged fires only when the value actually changes, so Values holds each distinct step,
    // and a value set twice in a row is recorded once.
    explicit ProgressWatch(QProgressBar* bar) : Bar(bar) {
        bar->installEventFilter(this);
        connect(bar, &QProgressBar::valueChanged, this, [this](int value) { Values << value; });
    }
    QList<int> Values;
    int PaintsBetween = 0;  // paints while the bar stood between 0 and 100

protected:
    // Returns false so every event still reaches the bar; only paints while the bar is strictly
    // between 0 and 100 are counted, which shows the window kept painting during the render.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && Bar->value() > 0 && Bar->value() < 100) ++PaintsBetween;
        return false;
    }

private:
    // Not owned; the bar belongs to the window and must outlive the watch.
    QProgressBar* Bar;
};

}  // namespace

// Each test opens fresh windows with a cleared question record, and cleanup checks that every
// queued dialog answer was used.
class ProcessAndSaveTest : public WindowTest {
    Q_OBJECT



    void OpenAfter(const QString& name) {
        // Ends with the process button enabled, which every save below needs before it clicks.
        QVERIFY(Window->LoadPhotoFile(PathOf(name)));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        // The sources are a 1200 x 800 JPG, a 600 x 400 48-bit TIFF and a 600 x 400 8-bit TIFF, so
        // output sizes and depths show which source they came from.
        QVERIFY(WriteJpg(PathOf("photo.jpg"), 1200, 800));
        QVERIFY(WriteTiff48(PathOf("photo16.tif"), 600, 400));
        Bitmap eightBit = TwoColourPicture(600, 400);
        QVERIFY(SaveImage(eightBit, PathOf("photo8.tiff").toStdString(), TiffSaveFlags(true)).Ok());
    }

    void init() {
        Questions.Asked.clear();
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
    }

    void cleanup() {
        Window.reset();
        // A leftover dialog answer means a dialog the test expected never opened.
        QVERIFY(Questions.DialogAnswers.empty());
        // Unused file answers are dropped so they cannot answer the next test's chooser.
        Questions.FileAnswers.clear();
    }

    // The proposed name puts "_kv" before the first dot of the file name, so "my.trip.jpg" becomes
    // "my_kv.trip.jpg"; dots in folders are ignored; a name without a dot stays unchanged; and the
    // suffix follows only the tiff flag, not the photo's own case or spelling.
    void proposedNameAndChooser_data() {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("camera name") << "/photos/IMG_1234.JPG" << false << "/photos/IMG_1234_kv.JPG"
                                     << "jpg";
        QTest::newRow("first dot, not the last") << "/photos/my.trip.jpg" << false << "/photos/my_kv.trip.jpg"
                                                 << "jpg";
        QTest::newRow("dots in the folder") << "/a.b/c d.tiff" << true << "/a.b/c d_kv.tiff"
                                            << "tif";
        QTest::newRow("no dot: unchanged") << "/photos/scan" << false << "/photos/scan"
                                           << "jpg";
        QTest::newRow("root folder") << "/x.jpg" << false << "/x_kv.jpg"
                                     << "jpg";
    }

    void proposedNameAndChooser() {
        QFETCH(QString, photo);
        QFETCH(bool, tiff);
        QFETCH(QString, proposed);
        QFETCH(QString, suffix);
        const SaveFileQuestion question = SaveQuestionFor(photo, tiff);
        QCOMPARE(question.ProposedName, proposed);
        QCOMPARE(question.DefaultSuffix, suffix);

        // The chooser as the program shows it asks before replacing a file.
        QFileDialog chooser;
        PrepareSaveFileDialog(chooser, question);
        QVERIFY(!chooser.testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(chooser.acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(chooser.defaultSuffix(), suffix);
        // Only checked when the photo's folder exists on this machine, since most rows use made-up
        // paths.
        if (QFileInfo(photo).absoluteDir().exists())
            QCOMPARE(chooser.directory().absolutePath(), QFileInfo(proposed).absolutePath());
        QCOMPARE(chooser.nameFilters(), QStringList{question.Filter});
        QVERIFY(question.Filter.startsWith(tiff ? "TIF images (*.tif *.tiff" : "JPG images (*.jpg *.jpeg"));
    }

    // The options give the dialog its start values each time; the file gets
    // the dialog's choices and the format its name asks for.
    void writtenFileFollowsTheChoices_data() {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("optionBits");  // "original", "8" or "16"
        QTest::addColumn<bool>("optionNone");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("proposes16");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bitsPerPixel");
        // proposes16 is whether the save dialog starts with 16 bits chosen; bitsPerPixel covers
        // three channels, so 48 is 16 per channel and 24 is 8; the last row proposes 16 bits yet
        // writes a 24-bit JPG.
        QTest::newRow("48-bit TIFF as original") << "photo16.tif"
                                                 << "original" << false << "a.tif" << true << int(FIF_TIFF) << 48;
        QTest::newRow("8-bit TIFF as original") << "photo8.tiff"
                                                << "original" << false << "b.tiff" << false << int(FIF_TIFF) << 24;
        QTest::newRow("JPG to 16-bit TIFF") << "photo.jpg"
                                            << "16" << false << "c.tif" << true << int(FIF_TIFF) << 48;
        QTest::newRow("JPG to uncompressed TIFF") << "photo.jpg"
                                                  << "8" << true << "d.TIF" << false << int(FIF_TIFF) << 24;
        QTest::newRow("16-bit TIFF to JPG") << "photo16.tif"
                                            << "original" << false << "e.jpg" << true << int(FIF_JPEG) << 24;
    }

    void writtenFileFollowsTheChoices() {
        QFETCH(QString, photo);
        QFETCH(QString, optionBits);
        QFETCH(bool, optionNone);
        QFETCH(QString, output);
        QFETCH(bool, proposes16);
        QFETCH(int, format);
        QFETCH(int, bitsPerPixel);
        // The options are set before the photo loads, and the dialog must start from them.
        OptionsDialog* options = OptionsWindow(*Window);
        (optionBits == "8"    ? options->Bits8Radio
         : optionBits == "16" ? options->Bits16Radio
                              : options->AsOriginalRadio)
            ->setChecked(true);
        (optionNone ? options->NoCompressionRadio : options->LzwRadio)->setChecked(true);
        // The dialog's quality box must start at this value.
        options->QualitySlider->setValue(95);
        OpenAfter(photo);

        bool offered16 = false, tiffShown = false, jpgShown = false, noneOffered = false;
        int quality = 0;
        // Records the dialog's start values before choosing "Entire image", so the options' effect
        // is seen before anything is changed.
        ProcessAndSaveAs(Questions, *Window, PathOf(output), [&](SaveChoicesDialog& save) {
            offered16 = save.Bits16Radio->isChecked();
            noneOffered = save.NoCompressionRadio->isChecked();
            tiffShown = save.TiffPanel->isVisible();
            jpgShown = save.JpgPanel->isVisible();
            quality = save.QualityBox->value();
            save.EntireImageRadio->setChecked(true);
        });
        QCOMPARE(offered16, proposes16);
        QCOMPARE(noneOffered, optionNone);
        QCOMPARE(tiffShown, format == FIF_TIFF);
        QCOMPARE(jpgShown, format == FIF_JPEG);
        QCOMPARE(quality, 95);
        // The first question is the chooser, opened on the proposed name.
        QCOMPARE(Questions.Asked.first(), "save " + ProposedSaveName(PathOf(photo)));

        const WrittenImage written = ReadBack(PathOf(output));
        QCOMPARE(int(written.Format), format);
        QCOMPARE(written.BitsPerPixel, bitsPerPixel);
        // Size follows the source: the JPG is 1200 x 800, both TIFFs are 600 x 400.
        QCOMPARE(QSize(written.Width, written.Height),
                 Window->Document().Photo.Pixels().Width == 1200 ? QSize(1200, 800) : QSize(600, 400));
        if (format == FIF_TIFF) {
            // This picture packs well: LZW writes much less than its raw pixels, "None" all of them.
            const qint64 raw = qint64(written.Width) * written.Height * bitsPerPixel / 8;
            QVERIFY2(optionNone ? written.Bytes >= raw : written.Bytes < raw * 3 / 4,
                     qPrintable(QString::number(written.Bytes)));
        }
        // After a good save: the bar is hidden and reset to 0, the saved state equals the current
        // one, and the window is idle.
        QVERIFY(StatusLabel(*Window)->text().startsWith("Image saved"));
        QVERIFY(ProgressBar(*Window)->isHidden());
        QCOMPARE(ProgressBar(*Window)->value(), 0);
        QVERIFY(StatusFrame(*Window)->isVisible());
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());
        QCOMPARE(Window->Activity(), WindowActivity::Idle);
    }

    // The slider and the box share one range and follow each other; the file gets the value.
    void jpgQualityComesFromTheSpin() {
        OpenAfter("photo.jpg");
        int track = 0;
        ProcessAndSaveAs(Questions, *Window, PathOf("q60.jpg"), [&](SaveChoicesDialog& save) {
            save.EntireImageRadio->setChecked(true);
            save.QualityBox->setValue(60);
            track = save.QualitySlider->value();
        });
        // The slider reached 60 from the box alone, so the two follow each other.
        QCOMPARE(track, 60);
        // The dialog object outlives the save and keeps the value.
        QCOMPARE(SaveChoicesWindow(*Window)->QualityBox->value(), 60);
        // Only the slider is set here, and the area stays "Entire image" from the previous save; a
        // larger file at 100 shows the box took the slider's value.
        ProcessAndSaveAs(Questions, *Window, PathOf("q100.jpg"),
                         [](SaveChoicesDialog& save) { save.QualitySlider->setValue(100); });
        QVERIFY(ReadBack(PathOf("q60.jpg")).Bytes < ReadBack(PathOf("q100.jpg")).Bytes);
    }

    // "Cropped area" writes exactly the part of the full-size result under the
    // frame's opening; "Entire image" the whole of it.
    void croppedAreaIsTheFramesPartOfTheWholeResult() {
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);  // the frame stays where the user puts it
        OpenAfter("photo.jpg");
        // Each bar moves inward by its drag: left 200, top 100, right 150 and bottom 120 preview
        // pixels.
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(200, 0));
        Drag(CropBar(*Window, "Top"), QPoint(100, 4), QPoint(0, 100));
        Drag(CropBar(*Window, "Right"), QPoint(4, 100), QPoint(-150, 0));
        Drag(CropBar(*Window, "Bottom"), QPoint(100, 4), QPoint(0, -120));
        // The opening's edges over the picture as it is shown, scaled to the photo.
        const PixelRect shown = Window->Document().DisplayRect;
        // Maps a preview x to a photo column; for a picture shown from 13 to 813, x = 213 gives
        // 200 × 1200 / 800 = 300.
        const auto photoX = [&](int x) {
            return int(std::lround(double(x - shown.Left) * 1200 / (shown.Right - shown.Left)));
        };
        const auto photoY = [&](int y) {
            return int(std::lround(double(y - shown.Top) * 800 / (shown.Bottom - shown.Top)));
        };
        const QPoint area = PreviewArea(*Window)->pos();
        // The left and top bars' width and height give the opening's near edges; the right and
        // bottom bars' positions, taken relative to the preview area, give its far edges.
        const CropRect expected{photoX(CropBar(*Window, "Left").Geometry.width()),
                                photoY(CropBar(*Window, "Top").Geometry.height()),
                                photoX(CropBar(*Window, "Right").Geometry.x() - area.x()),
                                photoY(CropBar(*Window, "Bottom").Geometry.y() - area.y())};
        QVERIFY(expected.Left > 200 && expected.Right < 1000);  // well inside the picture

        ProcessAndSaveAs(Questions, *Window, PathOf("whole.tif"),
                         [](SaveChoicesDialog& save) { save.EntireImageRadio->setChecked(true); });
        ProcessAndSaveAs(Questions, *Window, PathOf("cropped.tif"),
                         [](SaveChoicesDialog& save) { save.CroppedAreaRadio->setChecked(true); });
        // Read back from TIFF so the pixels can be compared exactly.
        const LoadedPhoto whole = LoadPhoto(PathOf("whole.tif").toStdString());
        const LoadedPhoto cropped = LoadPhoto(PathOf("cropped.tif").toStdString());
        QVERIFY(whole.Ok() && cropped.Ok());
        QCOMPARE(QSize(whole.Image.Width(), whole.Image.Height()), QSize(1200, 800));
        QCOMPARE(QSize(cropped.Image.Width(), cropped.Image.Height()),
                 QSize(expected.Right - expected.Left, expected.Bottom - expected.Top));
        const ImageBuffer a = whole.Image.Pixels();
        const ImageBuffer b = cropped.Image.Pixels();
        // Each cropped row must equal the whole result's row Top further down, starting Left
        // pixels in, at 3 bytes a pixel.
        for (int r = 0; r < b.Height; ++r) {
            const std::uint8_t* rowA = a.Bits + std::ptrdiff_t(r + expected.Top) * a.Pitch + expected.Left * 3;
            const std::uint8_t* rowB = b.Bits + std::ptrdiff_t(r) * b.Pitch;
            QVERIFY2(std::equal(rowB, rowB + b.Width * 3, rowA), qPrintable(QString("row %1").arg(r)));
        }
        // The dialog keeps its last choice of area for the next save.
        QVERIFY(SaveChoicesWindow(*Window)->CroppedAreaRadio->isChecked());
    }

    void cancellingWritesNothing() {
        OpenAfter("photo.jpg");
        const QString status = StatusLabel(*Window)->text();
        ScaleRow(*Window)->SetValue(10);
        const std::string saved = Window->Document().SavedSignature;
        // Nothing is queued in FileAnswers yet, so this first chooser gets no name.
        QTest::mouseClick(ProcessSaveButton(*Window), Qt::LeftButton);  // the chooser answers with no name
        Questions.FileAnswers.push_back(PathOf("never.jpg"));
        // This time a name is given, and the save dialog is closed with Cancel.
        Questions.DialogAnswers.push_back([](QDialog& dialog) {
            QTest::mouseClick(static_cast<SaveChoicesDialog&>(dialog).CancelButton, Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(ProcessSaveButton(*Window), Qt::LeftButton);
        // Three questions in all, the two choosers and the save dialog, so no message followed
        // either cancel.
        QCOMPARE(Questions.Asked.size(), 3);
        QVERIFY(!QFile::exists(PathOf("never.jpg")));
        QCOMPARE(Window->Document().SavedSignature, saved);
        QCOMPARE(StatusLabel(*Window)->text(), status);
    }

    // The render hands out its columns in blocks; between them the window
    // paints and the bar moves, and input waits for the end.
    void progressMovesWhileTheWindowKeepsPainting() {
        // A 3000 x 2000 picture, so the render spans several blocks and the bar goes through
        // values between 0 and 100.
        QVERIFY(WriteJpg(PathOf("large.jpg"), 3000, 2000));
        OpenAfter("large.jpg");
        ProgressWatch watch(ProgressBar(*Window));
        QString shownDuring;
        // The queued call runs when the render first processes events, so it reads the status
        // during the render, not after it.
        ProcessAndSaveAs(Questions, *Window, PathOf("large_kv.jpg"), [&](SaveChoicesDialog& save) {
            save.EntireImageRadio->setChecked(true);
            // Runs at the render's first look at the window's events.
            QMetaObject::invokeMethod(
                Window.get(), [&] { shownDuring = StatusLabel(*Window)->text(); }, Qt::QueuedConnection);
        });
        QCOMPARE(shownDuring, QString("Processing...."));
        // From 0 (where it stands already, so no change is seen) up to 100, then back to 0.
        QVERIFY2(watch.Values.size() >= 4, qPrintable(QString::number(watch.Values.size())));
        // Every value except the last must be in order; the last one falls back to 0.
        QVERIFY(std::is_sorted(watch.Values.begin(), watch.Values.end() - 1));
        QCOMPARE(watch.Values.at(watch.Values.size() - 2), 100);
        QCOMPARE(watch.Values.last(), 0);
        QVERIFY(watch.PaintsBetween > 0);
        QCOMPARE(ReadBack(PathOf("large_kv.jpg")).Width, 3000);
    }

    void failedWriteIsReportedAndTheOldFileStays_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("disk full") << false;
    }

    void failedWriteIsReportedAndTheOldFileStays() {
        QFETCH(bool, readOnlyFolder);
        // A folder of its own, so its permissions can change without affecting the test folder.
        QDir(Folder.path()).mkdir("out");
        const QString target = PathOf("out/photo_kv.jpg");
        // The old file holds known bytes, so any change to it is visible.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the result of an earlier save");
        old.close();
        const QByteArray before = FileBytes(target);
        OpenAfter("photo.jpg");
        ScaleRow(*Window)->SetValue(10);
        const std::string saved = Window->Document().SavedSignature;

        // Only the disk-full row sets a limit, and reset lifts it right after the save, before any
        // other write by the test process.
        std::unique_ptr<FileSizeLimit> fullDisk;
        QFile::Permissions folderPermissions = QFile::permissions(PathOf("out"));
        if (readOnlyFolder) {
            QFile::setPermissions(PathOf("out"), QFile::ReadOwner | QFile::ExeOwner);
            // If the folder is still writable, as it is for a user who may write everywhere, the
            // row cannot fail the write, so the permissions are restored and the row is skipped.
            if (access(QFile::encodeName(PathOf("out")).constData(), W_OK) == 0) {
                QFile::setPermissions(PathOf("out"), folderPermissions);
                QSKIP("this user may write into read-only folders");
            }
        } else {
            // The limit is 200 bytes past the old file's size, which is too small for the new JPG.
            fullDisk = std::make_unique<FileSizeLimit>(before.size() + 200);
        }
        ProcessAndSaveAs(Questions, *Window, target);
        fullDisk.reset();
        // Restored so the folder can be read and later removed.
        QFile::setPermissions(PathOf("out"), folderPermissions);

        const QString message = Questions.Asked.last();
        QVERIFY2(message.startsWith("message The image was not saved.\n\n"), qPrintable(message));
        QCOMPARE(Questions.MessageKinds.back(), MessageKind::Error);
        QVERIFY2(message.contains(target), qPrintable(message));
        QVERIFY2(message.contains(readOnlyFolder ? "Permission denied" : "too large"), qPrintable(message));
        QCOMPARE(FileBytes(target), before);
        // Hidden files included, only the old file is there, so no temporary or partial file was
        // left behind.
        QCOMPARE(QDir(PathOf("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"photo_kv.jpg"});
        QCOMPARE(StatusLabel(*Window)->text(), QString("Image not saved"));
        QCOMPARE(Window->Document().SavedSignature, saved);  // the work is still unsaved
        QVERIFY(ProgressBar(*Window)->isHidden());
        QCOMPARE(Window->Activity(), WindowActivity::Idle);
    }

    void thePhotoItselfIsNeverReplaced() {
        const QString photo = PathOf("scan");  // no dot: the proposed name is the photo's own
        QVERIFY(QFile::copy(PathOf("photo.jpg"), photo));
        const QByteArray before = FileBytes(photo);
        OpenAfter("scan");
        ProcessAndSaveAs(Questions, *Window, photo);
        // The chooser proposes the photo's own path, because a name without a dot is left
        // unchanged.
        QCOMPARE(Questions.Asked.first(), "save " + photo);
        QVERIFY2(Questions.Asked.last().contains("would replace the photo itself"), qPrintable(Questions.Asked.last()));
        QCOMPARE(FileBytes(photo), before);

        // Another name of the same file is the photo too.
        const QString link = PathOf("scan-link.jpg");
        // A hard link gives the same file a second path; the save must refuse it as well, not only
        // a path that is equal to the photo's.
        QVERIFY(::link(QFile::encodeName(photo).constData(), QFile::encodeName(link).constData()) == 0);
        ProcessAndSaveAs(Questions, *Window, link);
        QVERIFY2(Questions.Asked.last().startsWith("message The image was not saved."),
                 qPrintable(Questions.Asked.last()));
        QCOMPARE(FileBytes(photo), before);
        QCOMPARE(Window->Activity(), WindowActivity::Idle);
    }
};

QTEST_MAIN(ProcessAndSaveTest)
#include "ProcessAndSaveTest.moc"
