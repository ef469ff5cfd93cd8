// "Load image": real JPG and TIFF files written by the test, decoded through
// the helper process, shown as "Before", with the per-photo state started
// afresh; files that cannot be loaded; the cancelled dialog; a photo named at start.

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "TestPhotos.h"
#include "ui/settings/WindowSettings.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/UnsavedWorkDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class PhotoLoadingTest : public WindowTest {
    Q_OBJECT

    void Load(const QString& path) {
        Questions.FileAnswers.push_back(path);
        QTest::mouseClick(LoadButton(*Window), Qt::LeftButton);
    }

    // The colour the preview area shows a little inside the displayed picture's top or bottom edge.
    QColor AreaColourNear(bool top) const {
        const PixelRect r = Window->Document().DisplayRect;
        const int x = (r.Left + r.Right) / 2;
        const int y = top ? r.Top + (r.Bottom - r.Top) / 8 : r.Bottom - (r.Bottom - r.Top) / 8;
        return PreviewArea(*Window)->Painted().pixelColor(x, y);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(PathOf("landscape.jpg"), 1000, 750));
        QVERIFY(WriteJpg(PathOf("three-two.JPG"), 600, 400));
        QVERIFY(WriteJpg(PathOf("square.jpeg"), 500, 500));
        QVERIFY(WriteTiff48(PathOf("portrait16.tiff"), 400, 600));
        QVERIFY(WriteJpg(PathOf("large.jpg"), 2400, 1600));
        QVERIFY(WriteTiff48(PathOf("large16.tiff"), 2400, 1600));
        Bitmap eightBit = TwoColourPicture(300, 200);
        QVERIFY(SaveImage(eightBit, PathOf("eight.tif").toStdString(), TiffSaveFlags(false)).Ok());
        QFile broken(PathOf("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray("\xFF\xD8\xFF\xE0 this is not really a photo", 34).repeated(20));
    }

    void init() {
        Questions.Asked.clear();
        Window = CreateProgramWindows(Questions);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    void cleanup() { Window.reset(); }

    void loadedPhotoIsShownAsBefore_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("previewSize");
        QTest::addColumn<QSize>("before");
        QTest::addColumn<QSize>("quick");
        QTest::addColumn<int>("bytesPerPixel");
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<bool>("sixteenBit");
        QTest::newRow("4:3 JPG, large preview")
            << "landscape.jpg" << 1024 << QSize(1024, 768) << QSize(300, 226) << 3 << false << false;
        QTest::newRow("3:2 JPG, odd side made even")
            << "three-two.JPG" << 800 << QSize(800, 534) << QSize(300, 200) << 3 << false << false;
        QTest::newRow("square") << "square.jpeg" << 800 << QSize(800, 800) << QSize(300, 300) << 3 << false << false;
        QTest::newRow("portrait 16-bit TIFF")
            << "portrait16.tiff" << 800 << QSize(534, 800) << QSize(200, 300) << 6 << true << true;
        QTest::newRow("8-bit TIFF") << "eight.tif" << 800 << QSize(800, 534) << QSize(300, 200) << 3 << true << false;
    }

    void loadedPhotoIsShownAsBefore() {
        QFETCH(QString, name);
        QFETCH(int, previewSize);
        QFETCH(QSize, before);
        QFETCH(QSize, quick);
        QFETCH(int, bytesPerPixel);
        QFETCH(bool, tiff);
        QFETCH(bool, sixteenBit);
        Window->SetPreviewSide(previewSize);
        // State left over from an earlier photo, all of which a load starts afresh.
        AfterRadio(*Window)->setChecked(true);
        Window->Document().ShiftX = 3;
        Window->Document().ShiftY = -2;
        Window->Document().RenderedSignature = "earlier";
        PreviewArea(*Window)->Frame().SetPart({0.2, 0.0, 1.0, 1.0});

        // A JPG shows a first look from a scaled decode while it loads.
        QList<QImage> firstLooks;
        connect(Window.get(), &MainWindow::FirstLookShown, this,
                [&] { firstLooks.append(PreviewArea(*Window)->Painted()); });
        Load(PathOf(name));

        QCOMPARE(Questions.Asked.value(0),
                 QString("open JPG and TIFF images (*.jpg *.jpeg *.tif *.tiff *.JPG *.JPEG *.TIF *.TIFF)"));
        QCOMPARE(Questions.Asked.size(), 1);  // no error message
        QVERIFY(Window->PhotoLoaded());
        QCOMPARE(Window->BeforePicture().size(), before);
        QCOMPARE(Window->QuickPassSize(), quick);
        QCOMPARE(Window->Document().Pixels().BytesPerPixel, bytesPerPixel);
        QVERIFY(Window->Document().Pixels().Bits != nullptr);
        QCOMPARE(Window->Document().IsTiff, tiff);
        QCOMPARE(Window->Document().SixteenBitTiff(), sixteenBit);
        QCOMPARE(Window->Document().Aspect(),
                 float(Window->Document().Photo.Width()) / float(Window->Document().Photo.Height()));
        QCOMPARE(Window->Document().Path, PathOf(name));

        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf(name));
        QCOMPARE(StatusLabel(*Window)->text(), QString("%1 x %2, %3 bits")
                                                   .arg(Window->Document().Width())
                                                   .arg(Window->Document().Height())
                                                   .arg(sixteenBit ? 16 : 8));
        QVERIFY(BeforeRadio(*Window)->isChecked());
        // "Before" is only a look: the corrected photo can be saved or batched from it.
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
        QVERIFY(BatchButton(*Window)->isEnabled());
        QVERIFY(Window->Document().RenderPending);
        QVERIFY(Window->Document().RenderedSignature.empty());
        QCOMPARE(Window->Document().ShiftX, 0);
        QCOMPARE(Window->Document().ShiftY, 0);
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());

        // Shown the right way up, centred in the preview area, the frame around the whole picture.
        const PixelRect r = Window->Document().DisplayRect;
        QCOMPARE(BarThicknesses(*Window),
                 QList<int>({std::max(8, r.Left), std::max(8, PreviewArea(*Window)->width() - r.Right),
                             std::max(8, r.Top), std::max(8, PreviewArea(*Window)->height() - r.Bottom)}));
        QCOMPARE(Window->CurrentFramePart(), (CropRect{0, 0, Window->Document().Width(), Window->Document().Height()}));
        QCOMPARE((r.Left + r.Right) / 2, PreviewArea(*Window)->width() / 2);
        QVERIFY2(CloseColour(AreaColourNear(true), kPhotoTop), qPrintable(AreaColourNear(true).name()));
        QVERIFY2(CloseColour(AreaColourNear(false), kPhotoBottom), qPrintable(AreaColourNear(false).name()));

        // The first look is the picture the photo gave, in the same place: no jump when it is replaced.
        QCOMPARE(firstLooks.size(), tiff ? 0 : 1);
        const QImage shown = PreviewArea(*Window)->Painted();
        for (const QImage& look : firstLooks) {
            QCOMPARE(look.size(), shown.size());
            for (int i = 1; i < 8; ++i)
                for (int j = 1; j < 8; ++j) {
                    const QPoint at(r.Left + (r.Right - r.Left) * (2 + j) / 12,
                                    r.Top + (r.Bottom - r.Top) * (2 + i) / 12);
                    QVERIFY2(CloseColour(look.pixelColor(at), shown.pixelColor(at)),
                             qPrintable(look.pixelColor(at).name() + " " + shown.pixelColor(at).name()));
                }
        }
    }

    // The preview reads a copy a few times smaller (the first look's decode, or the blocks
    // the "Before" picture was averaged from) and shows what the photo itself would give:
    // the same geometry, the same colours.
    void previewFromTheSmallerCopyShowsWhatThePhotoShows_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("JPG, its first look") << "large.jpg";
        QTest::newRow("16-bit TIFF, averaged blocks") << "large16.tiff";
    }

    void previewFromTheSmallerCopyShowsWhatThePhotoShows() {
        QFETCH(QString, name);
        Window->SetPreviewSide(400);
        Load(PathOf(name));
        QVERIFY(Window->PhotoLoaded());
        const PhotoDocument& photo = Window->Document();
        QVERIFY(photo.Smaller);
        QVERIFY(photo.PreviewPixels(400).Pixels.Width < photo.Width());
        QVERIFY(photo.PreviewPixels(2000).Pixels.Width == photo.Width());  // too few pixels for that
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        const QImage fromSmaller = Window->AfterPicture().copy();

        Window->Document().Smaller.Reset();
        Window->Document().RenderPending = true;
        Window->RefreshPreview();
        QVERIFY(SettleRenders(*Window));
        const QImage fromPhoto = Window->AfterPicture().copy();
        QCOMPARE(fromSmaller.size(), fromPhoto.size());
        // Compared in blocks of 8 x 8: read from the photo itself the fine ramp of the test
        // picture falls into moire that the averaged copy no longer has. The copy's pixel
        // centres lie half a photo pixel off, which may move the sharp border between the
        // colours by one preview row (an eighth of a block); a copy mapped a little off
        // would move it, and the picture's edges, by more.
        const QImage a = fromSmaller.scaled(fromSmaller.size() / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = fromPhoto.scaled(fromPhoto.size() / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int largest = 0;
        double total = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                const int d =
                    std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
                largest = std::max(largest, d);
                total += d;
            }
        QVERIFY2(largest <= 60, qPrintable(QString::number(largest)));
        QVERIFY2(total / (a.width() * a.height()) < 4, qPrintable(QString::number(total / (a.width() * a.height()))));
    }

    void fileThatCannotBeLoadedLeavesNoPhotoAndAUsableWindow() {
        Load(PathOf("square.jpeg"));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
        // "After" placed the crop frame by itself, which is no work to ask about.

        for (const QString& name : {QString("broken.jpg"), QString("missing.jpg")}) {
            Questions.Asked.clear();
            Load(PathOf(name));
            QCOMPARE(Questions.Asked.filter(QRegularExpression("^(open|message)")).size(), 2);
            const QString message = Questions.Asked.constLast();
            QVERIFY2(message.startsWith("message File loading error: -0-0\n\n" + PathOf(name)), qPrintable(message));
            QCOMPARE(Questions.MessageKinds.back(), MessageKind::Warning);
            QVERIFY(!Window->PhotoLoaded());
            QVERIFY(!Window->Document().Photo);
            QVERIFY(Window->Document().Path.isEmpty());
            QVERIFY(Window->AfterPicture().isNull());
            QCOMPARE(StatusLabel(*Window)->text(), QString("No image"));
            QCOMPARE(Window->windowTitle(), QString("Kelvaro"));
            QVERIFY(BeforeRadio(*Window)->isChecked());
            QVERIFY(!ProcessSaveButton(*Window)->isEnabled());
            QCOMPARE(PreviewArea(*Window)->Painted().pixel(PreviewArea(*Window)->width() / 2,
                                                           PreviewArea(*Window)->height() / 2),
                     Window->PreviewBackground().rgb());

            // "After" has nothing to render and offers nothing to save.
            QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
            QVERIFY(!ProcessSaveButton(*Window)->isEnabled());
            QVERIFY(!BatchButton(*Window)->isEnabled());
            QVERIFY(Window->AfterPicture().isNull());
            QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
            QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        }

        Load(PathOf("three-two.JPG"));
        QVERIFY(Window->PhotoLoaded());
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->AfterPicture().size(), Window->BeforePicture().size());
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
    }

    // The chooser starts in the pictures folder, then where the last photo was, also in
    // a window opened later.
    void cancelledDialogChangesNothing() {
        QFile::remove(WindowSettingsPath(Window->SettingsFile()));  // no photo loaded before
        QTest::mouseClick(LoadButton(*Window), Qt::LeftButton);
        QCOMPARE(Questions.OpenFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        Questions.Asked.clear();
        Load(PathOf("square.jpeg"));
        const qint64 before = Window->BeforePicture().cacheKey();
        const std::string saved = Window->Document().SavedSignature;
        QTest::mouseClick(LoadButton(*Window), Qt::LeftButton);  // the dialog answers with no file
        QCOMPARE(Questions.Asked.size(), 2);
        QCOMPARE(Questions.OpenFolder, QFileInfo(PathOf("square.jpeg")).absolutePath());
        QCOMPARE(Window->BeforePicture().cacheKey(), before);
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("square.jpeg"));
        QVERIFY(StatusLabel(*Window)->text().endsWith(", 8 bits"));
        QCOMPARE(Window->Document().SavedSignature, saved);
        QVERIFY(Window->Document().Pixels().Bits != nullptr);

        Window = CreateProgramWindows(Questions);
        QTest::mouseClick(LoadButton(*Window), Qt::LeftButton);
        QCOMPARE(Questions.OpenFolder, QFileInfo(PathOf("square.jpeg")).absolutePath());
    }

    void photoNamedAtStartOpensAfterTheFirstShow() {
        auto window = CreateProgramWindows(Questions);
        window->SetStartupPhoto(StartupPhotoFromArguments({"kelvaro", PathOf("three-two.JPG")}));
        window->show();
        QTRY_VERIFY(window->PhotoLoaded());
        QCOMPARE(window->windowTitle(), "Kelvaro - " + PathOf("three-two.JPG"));
        QVERIFY(BeforeRadio(*window)->isChecked());
        QVERIFY(window->PendingStartupPhoto().isEmpty());
    }
};

QTEST_MAIN(PhotoLoadingTest)
#include "PhotoLoadingTest.moc"
