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
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "TestPhotos.h"
#include "ui/PreviewImage.h"
#include "ui/ProgramWindows.h"
#include "ui/UnsavedWorkDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class PhotoLoadingTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;
    QTemporaryDir Folder;

    QString PathOf(const QString& name) const { return Folder.filePath(name); }

    void Load(const QString& path) {
        Questions.FileAnswers.push_back(path);
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);
    }

    // The colour the canvas shows a little inside the displayed picture's top or bottom edge.
    QColor CanvasColourNear(bool top) const {
        const PixelRect r = Form->Document().DisplayRect;
        const int x = (r.Left + r.Right) / 2;
        const int y = top ? r.Top + (r.Bottom - r.Top) / 8 : r.Bottom - (r.Bottom - r.Top) / 8;
        return PreviewCanvas(*Form)->Canvas.pixelColor(x, y);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(PathOf("landscape.jpg"), 1000, 750));
        QVERIFY(WriteJpg(PathOf("three-two.JPG"), 600, 400));
        QVERIFY(WriteJpg(PathOf("square.jpeg"), 500, 500));
        QVERIFY(WriteTiff48(PathOf("portrait16.tiff"), 400, 600));
        Bitmap eightBit = TwoColourPicture(300, 200);
        QVERIFY(SaveImage(eightBit, PathOf("eight.tif").toStdString(), TiffSaveFlags(false)).ok());
        QFile broken(PathOf("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray("\xFF\xD8\xFF\xE0 this is not really a photo", 34).repeated(20));
    }

    void init() {
        Questions.Asked.clear();
        Form = CreateProgramWindows(Questions);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    void cleanup() { Form.reset(); }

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
        Form->SetPreviewSide(previewSize);
        // State left over from an earlier photo, all of which a load starts afresh.
        AfterRadio(*Form)->setChecked(true);
        Form->Document().ShiftX = 3;
        Form->Document().ShiftY = -2;
        Form->Document().RenderedSignature = "earlier";
        CropBar(*Form, "Left")->resize(60, CropBar(*Form, "Left")->height());

        Load(PathOf(name));

        QCOMPARE(Questions.Asked.value(0),
                 QString("open JPG and TIFF images (*.jpg *.jpeg *.tif *.tiff *.JPG *.JPEG *.TIF *.TIFF)"));
        QCOMPARE(Questions.Asked.size(), 1);  // no error message
        QVERIFY(Form->PhotoLoaded());
        QCOMPARE(Form->BeforePicture().size(), before);
        QCOMPARE(Form->QuickPassSize(), quick);
        QCOMPARE(Form->Document().Pixels().BytesPerPixel, bytesPerPixel);
        QVERIFY(Form->Document().Pixels().Bits != nullptr);
        QCOMPARE(Form->Document().IsTiff, tiff);
        QCOMPARE(Form->Document().SixteenBitTiff(), sixteenBit);
        QCOMPARE(Form->Document().Aspect(),
                 float(Form->Document().Photo.Width()) / float(Form->Document().Photo.Height()));
        QCOMPARE(Form->Document().Path, PathOf(name));

        QCOMPARE(Form->windowTitle(), "Kelvaro - " + PathOf(name));
        QCOMPARE(StatusLabel(*Form)->text(), QString("%1 x %2, %3 bits")
                                                 .arg(Form->Document().Width())
                                                 .arg(Form->Document().Height())
                                                 .arg(sixteenBit ? 16 : 8));
        QVERIFY(BeforeRadio(*Form)->isChecked());
        QVERIFY(!ProcessSaveButton(*Form)->isEnabled());
        QVERIFY(!BatchButton(*Form)->isEnabled());
        // A greyed button says what it waits for.
        QVERIFY(ProcessSaveButton(*Form)->toolTip().contains("\"After\""));
        QVERIFY(BatchButton(*Form)->toolTip().contains("\"After\""));
        QVERIFY(Form->Document().RenderPending);
        QVERIFY(Form->Document().RenderedSignature.empty());
        QCOMPARE(Form->Document().ShiftX, 0);
        QCOMPARE(Form->Document().ShiftY, 0);
        QCOMPARE(Form->Document().SavedSignature, Form->CurrentSavedState());

        // Shown the right way up, centred in the preview area, the frame around the whole picture.
        const PixelRect r = Form->Document().DisplayRect;
        QCOMPARE(BarThicknesses(*Form),
                 QList<int>({std::max(8, r.Left), std::max(8, PreviewCanvas(*Form)->width() - r.Right),
                             std::max(8, r.Top), std::max(8, PreviewCanvas(*Form)->height() - r.Bottom)}));
        QCOMPARE(Form->CurrentFramePart(), (CropRect{0, 0, Form->Document().Width(), Form->Document().Height()}));
        QCOMPARE((r.Left + r.Right) / 2, PreviewCanvas(*Form)->width() / 2);
        QVERIFY2(CloseColour(CanvasColourNear(true), kPhotoTop), qPrintable(CanvasColourNear(true).name()));
        QVERIFY2(CloseColour(CanvasColourNear(false), kPhotoBottom), qPrintable(CanvasColourNear(false).name()));
    }

    void fileThatCannotBeLoadedLeavesNoPhotoAndAUsableWindow() {
        Load(PathOf("square.jpeg"));
        QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
        QVERIFY(ProcessSaveButton(*Form)->isEnabled());
        // "After" placed the crop frame by itself, which is no work to ask about.

        for (const QString& name : {QString("broken.jpg"), QString("missing.jpg")}) {
            Questions.Asked.clear();
            Load(PathOf(name));
            QCOMPARE(Questions.Asked.filter(QRegularExpression("^(open|message)")).size(), 2);
            const QString message = Questions.Asked.constLast();
            QVERIFY2(message.startsWith("message File loading error: -0-0\n\n" + PathOf(name)), qPrintable(message));
            QCOMPARE(Questions.MessageKinds.back(), MessageKind::Warning);
            QVERIFY(!Form->PhotoLoaded());
            QVERIFY(!Form->Document().Photo);
            QVERIFY(Form->Document().Path.isEmpty());
            QVERIFY(Form->AfterPicture().isNull());
            QCOMPARE(StatusLabel(*Form)->text(), QString("No image"));
            QCOMPARE(Form->windowTitle(), QString("Kelvaro"));
            QVERIFY(BeforeRadio(*Form)->isChecked());
            QVERIFY(!ProcessSaveButton(*Form)->isEnabled());
            QCOMPARE(PreviewCanvas(*Form)->Canvas.pixel(PreviewCanvas(*Form)->width() / 2,
                                                        PreviewCanvas(*Form)->height() / 2),
                     Form->PreviewBackground().rgb());

            // "After" has nothing to render and offers nothing to save.
            QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
            QVERIFY(!ProcessSaveButton(*Form)->isEnabled());
            QVERIFY(!BatchButton(*Form)->isEnabled());
            QVERIFY(Form->AfterPicture().isNull());
            QTest::mouseClick(GridButton(*Form), Qt::LeftButton);
            QTest::mouseClick(GridButton(*Form), Qt::LeftButton);
        }

        Load(PathOf("three-two.JPG"));
        QVERIFY(Form->PhotoLoaded());
        QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->AfterPicture().size(), Form->BeforePicture().size());
        QVERIFY(ProcessSaveButton(*Form)->isEnabled());
    }

    // The chooser starts in the pictures folder, then where the last photo was.
    void cancelledDialogChangesNothing() {
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);
        QCOMPARE(Questions.OpenFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        Questions.Asked.clear();
        Load(PathOf("square.jpeg"));
        const qint64 before = Form->BeforePicture().cacheKey();
        const std::string saved = Form->Document().SavedSignature;
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);  // the dialog answers with no file
        QCOMPARE(Questions.Asked.size(), 2);
        QCOMPARE(Questions.OpenFolder, QFileInfo(PathOf("square.jpeg")).absolutePath());
        QCOMPARE(Form->BeforePicture().cacheKey(), before);
        QCOMPARE(Form->windowTitle(), "Kelvaro - " + PathOf("square.jpeg"));
        QVERIFY(StatusLabel(*Form)->text().endsWith(", 8 bits"));
        QCOMPARE(Form->Document().SavedSignature, saved);
        QVERIFY(Form->Document().Pixels().Bits != nullptr);
    }

    void photoNamedAtStartOpensAfterTheFirstShow() {
        auto form = CreateProgramWindows(Questions);
        form->SetStartupPhoto(StartupPhotoFromArguments({"kelvaro", PathOf("three-two.JPG")}));
        form->show();
        QTRY_VERIFY(form->PhotoLoaded());
        QCOMPARE(form->windowTitle(), "Kelvaro - " + PathOf("three-two.JPG"));
        QVERIFY(BeforeRadio(*form)->isChecked());
        QVERIFY(form->PendingStartupPhoto().isEmpty());
    }
};

QTEST_MAIN(PhotoLoadingTest)
#include "PhotoLoadingTest.moc"
